/*
 * Builds a 300 × 100 white host widget holding one TModernButton at (10, 10). The button is driven
 * with synthetic enter, leave, press, release and move events sent straight to it through
 * QApplication::sendEvent, so no window has to be shown. Render paints only the button over white.
 * CountNear and BoundsOf then scan a clipped rectangle of that image for pixels close to a colour.
 * The host is the button's Qt parent, so destroying FHost also destroys FBtn.
 */
#include "button_fixture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

ButtonFixture::ButtonFixture()
    : FHost(std::make_unique<QWidget>())
{
    FHost->setAutoFillBackground(true);
    QPalette pal = FHost->palette();
    pal.setColor(QPalette::Window, Qt::white);
    FHost->setPalette(pal);
    FHost->resize(300, 100);
    // The host becomes the button's parent and owner, and FBtn is a non-owning pointer that stays
    // valid only as long as FHost lives.
    FBtn = new TModernButton(FHost.get());
    FBtn->move(10, 10);
}

ButtonFixture::~ButtonFixture() = default;

void ButtonFixture::Enter()
{
    // Local point (5, 5) lies inside the button. The window point adds the button's (10, 10)
    // offset, and the same point serves as the global position.
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
    QApplication::sendEvent(FBtn, &e);
}

void ButtonFixture::Leave()
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(FBtn, &e);
}

void ButtonFixture::Press(Qt::MouseButton b)
{
    // Both the pressed button and the held-buttons mask are b, as a real press reports them.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(15, 15), b, b, Qt::NoModifier);
    QApplication::sendEvent(FBtn, &e);
}

void ButtonFixture::Release(QPoint at, Qt::MouseButton b)
{
    // After a release no button is held, hence Qt::NoButton. at is in button coordinates, so (200,
    // 5) lies outside the 64-wide button.
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(at), QPointF(at + QPoint(10, 10)), b, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(FBtn, &e);
}

void ButtonFixture::MoveHeld(QPoint at)
{
    // The move has no triggering button but reports LeftButton as held, which is what a
    // left-button drag looks like.
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(at + QPoint(10, 10)), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(FBtn, &e);
}

QImage ButtonFixture::Render() const
{
    // The image is sized to the button alone, so its pixels are in button coordinates. The white
    // fill shows wherever the button paints nothing.
    QImage img(FBtn->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The flags hold only DrawChildren and leave out DrawWindowBackground, so only what the
    // button's own painting draws lands on the white.
    FBtn->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

static bool Near(QRgb px, QColor c, int tol)
{
    // Each channel is compared on its own. With tol 40, (120, 120, 120) is near (100, 100, 100)
    // but (150, 100, 100) is not. Alpha is ignored.
    return std::abs(qRed(px) - c.red()) <= tol && std::abs(qGreen(px) - c.green()) <= tol
           && std::abs(qBlue(px) - c.blue()) <= tol;
}

int CountNear(const QImage& img, const QRect& area, QColor c, int tolerance)
{
    int n = 0;
    // Clipping to the image keeps pixel() inside it. An area wholly outside the image gives an
    // empty range and a count of 0.
    const QRect a = area.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += Near(img.pixel(x, y), c, tolerance) ? 1 : 0;
    return n;
}

QRect BoundsOf(const QImage& img, const QRect& area, QColor c, int tolerance)
{
    // b starts as a null rect, and uniting it with 1 × 1 rects grows it to the bounding box. With
    // no match it stays empty.
    QRect b;
    const QRect a = area.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (Near(img.pixel(x, y), c, tolerance))
                b |= QRect(x, y, 1, 1);
    return b;
}
