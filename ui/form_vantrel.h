// The program's one window: the Designer form, wired to the key lookup.
#pragma once

#include "lookup_view.h"

#include <QMargins>
#include <QWidget>

#include <array>
#include <memory>

class QGroupBox;
class QLineEdit;

namespace Ui {
class FormVantrel;
}

class FormVantrel final : public QWidget, public vantrel::LookupView {
    Q_OBJECT

public:
    explicit FormVantrel(QWidget* parent = nullptr);
    ~FormVantrel() override;

    // Shows the window, title bar included, centred on the screen under the pointer, whatever
    // the window manager does; under Wayland, where the compositor places it.
    void showCentred();

    std::string diameterText() const override;
    std::string connectionText() const override;
    void setResult(vantrel::ResultField field, std::string_view text) override;
    void setFitCaption(vantrel::FitFrame frame, std::string_view caption) override;
    void showMessage(std::string_view message) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDrawing();
    // The frame around the client area as the platform knows it now.
    QMargins knownFrame() const;
    // Where the client area goes for the whole window to be centred, given the frame its manager
    // puts around it; and the move there.
    QPoint centredPlace(QMargins frame) const;
    void centreWithin(QMargins frame);
    // In the browser, where the screen is the page: centres the shown window, framed, and again
    // each time the page changes size (a phone turned, a browser window resized).
    void keepCentredInPage();

    std::unique_ptr<Ui::FormVantrel> ui;
    std::array<QLineEdit*, vantrel::resultFieldCount> resultBoxes{};
    std::array<QGroupBox*, 2> fitFrames{};
};
