// Answers the real dialogs of "&Make Cabrillo Log" as they open: the category pickers by the caption to
// click (a picker with no caption left is cancelled), the soapbox by typing its lines; and the viewer
// that saves the finished text where it proposes, as the user would.
#pragma once

#include "contest/CabrilloWriter.h"
#include "contest/MakeLogs.h"
#include "core/Editor.h"
#include "core/GetMemo.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace vexta::test {

class TCabrilloDialogDriver : public QObject {
public:
    std::deque<QString> captions;
    QString soapbox;
    // A module's own dialog: answered (true) or not one it knows.
    std::function<bool(QWidget*)> other;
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
        } else if (modal && other) {
            other(modal);
        }
    }
    QTimer timer_;
};

// Shows the text in the program's editor and saves it under the proposed name.
class TSavingCabrilloViewer {
public:
    QString fileName;  // empty until the writer showed a text

    explicit TSavingCabrilloViewer(TCabrilloWriter& writer)
    {
        writer.SetViewer([this](const QString& title, const QString& name, const QStringList& lines) {
            fileName = name;
            editor_.ShowList(title, name, lines);
            EXPECT_TRUE(editor_.Save());
        });
    }

private:
    TEditor editor_;
};

}  // namespace vexta::test
