// Answers the real dialogs of "&Make Cabrillo Log" as they open: the category pickers by the caption to
// click (a picker with no caption left is cancelled), the soapbox by typing its lines.
#pragma once

#include "contest/MakeLogs.h"
#include "core/GetMemo.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <deque>

namespace vexta::test {

class TCabrilloDialogDriver : public QObject {
public:
    std::deque<QString> captions;
    QString soapbox;
    QStringList offered;  // every caption the pickers offered, in order

    TCabrilloDialogDriver()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
        timer_.start();
    }

private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* pick = qobject_cast<TMakeLogs*>(modal)) {
            if (captions.empty()) {
                pick->reject();
                return;
            }
            for (QRadioButton* b : pick->Selection()->findChildren<QRadioButton*>()) {
                offered << b->text();
                if (b->text() == captions.front())
                    b->click();
            }
            captions.pop_front();
            QTest::mouseClick(pick->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        } else if (auto* memo = qobject_cast<TGetMemo*>(modal)) {
            const QStringList lines = soapbox.split('\n');
            for (int i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(memo->Memo(), Qt::Key_Return);
                QTest::keyClicks(memo->Memo(), lines[i]);
            }
            memo->accept();
        }
    }
    QTimer timer_;
};

}  // namespace vexta::test
