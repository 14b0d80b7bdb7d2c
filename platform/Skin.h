// Skins: a skin file is a Qt style sheet. While the skin is active it is set on every top-level window,
// also on those shown later, except windows whose "tag" property is 99 (about box, progress, UTC clock).
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace vexta {

constexpr int kNoSkinTag = 99;

class TSkin : public QObject {
    Q_OBJECT
public:
    explicit TSkin(QObject* parent = nullptr);
    ~TSkin() override;

    void SetSkinFile(const QString& fileName);  // a bare name resolves in the program folder
    const QString& SkinFile() const { return fileName_; }

    // Turning on reads the file; when it cannot be read the skin stays off and false is returned.
    bool SetActive(bool active);
    bool Active() const { return active_; }

    // The button colour the skin gives; invalid while the skin is off.
    QColor SkinColor() const;

    // Skins one window now (a window made after the skin was turned on); tag 99 windows are left alone.
    void SkinWindow(QWidget* window);

signals:
    void SkinChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unskin();

    QString fileName_;
    QString sheet_;
    bool active_ = false;
    std::vector<QPointer<QWidget>> skinned_;
};

}  // namespace vexta
