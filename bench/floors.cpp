#include "floors.h"

#include "form_style.h"
#include "reference_drawing.h"
#include "ui_FormVantrel.h"

#include <QLabel>
#include <QScreen>

namespace {

class FormFloor final : public QWidget {
public:
    FormFloor() {
        ui.setupUi(this); // with the form's title, size and font
        // The drawing as the program decodes it: a floor no slower than the program's own way.
        ui.Picture1->setPixmap(referenceDrawing(devicePixelRatioF()));
        setFixedSize(size());
    }

private:
    Ui::FormVantrel ui;
};

} // namespace

std::unique_ptr<QWidget> makeBareFloor() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Vantrel"));
    window->setFixedSize(489, 440);
    auto* label = new QLabel(QStringLiteral("平键与键槽尺寸查询：轴径d(mm)"), window.get());
    label->setFont(QFont(embeddedFontFamily(), 9));
    label->move(10, 10);
    return window;
}

std::unique_ptr<QWidget> makeFormFloor() {
    return std::make_unique<FormFloor>();
}

void centreSimply(QWidget& window) {
    QRect placed = window.geometry();
    placed.moveCenter(window.screen()->availableGeometry().center());
    window.move(placed.topLeft());
}
