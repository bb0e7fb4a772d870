/*
 * Shows one image in a fixed-size dialog. SetPicture sizes the label to the image, and the scroll
 * area and dialog to the image bounded by the screen. A left click on the picture or Esc rejects.
 * The context menu's "Сохранить как..." writes the image as BMP through SavePictureBmp and warns
 * on failure.
 */
#include "dialogs/ViewPictureDialog.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>

#include "figures/PictureLoading.h"
#include "support/Prompter.h"

namespace korvan {
namespace {

// The picture control: a left click on it is the viewer's click.
class ClickableImage : public QLabel {
 public:
  explicit ClickableImage(TViewPictiureDialog1* viewer) : QLabel(viewer), viewer_(viewer) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Only a release inside the picture counts, so pressing and dragging off it does not close the
    // viewer.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) viewer_->Image1Click();
  }

 private:
  TViewPictiureDialog1* viewer_;
};

}  // namespace

TViewPictiureDialog1::TViewPictiureDialog1(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ViewPictiureDialog1"));
  setWindowTitle(QStringLiteral("Просмотр картинки"));
  // A picture larger than the screen scrolls inside a viewer the size of the screen.
  Scroll1 = new QScrollArea(this);
  Scroll1->setObjectName(QStringLiteral("Scroll1"));
  Scroll1->setFrameShape(QFrame::NoFrame);
  Scroll1->move(0, 0);
  Image1 = new ClickableImage(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Scroll1->setWidget(Image1);
  Image1->setContextMenuPolicy(Qt::ActionsContextMenu);
  SavePictureItem1 = new QAction(QStringLiteral("Сохранить как..."), Image1);
  SavePictureItem1->setObjectName(QStringLiteral("SavePictureItem1"));
  connect(SavePictureItem1, &QAction::triggered, this, &TViewPictiureDialog1::SavePictureItem1Click);
  Image1->addAction(SavePictureItem1);
  SetPicture(QImage());
}

void TViewPictiureDialog1::SetPicture(const QImage& picture) {
  picture_ = picture;
  // A null image gives an empty pixmap, a zero size and a disabled save item.
  Image1->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
  const QSize size = picture.isNull() ? QSize(0, 0) : picture.size();
  Image1->setFixedSize(size);
  QSize view = size;
  // With no screen the view is not bounded. For example, a 3000×2000 image on a 1920×1040
  // available area gives a 1920×1040 dialog, with the 3000×2000 label scrolling inside.
  if (const QScreen* where = screen()) view = view.boundedTo(where->availableGeometry().size());
  Scroll1->setFixedSize(view);
  setFixedSize(view);
  SavePictureItem1->setEnabled(!picture.isNull());
}

void TViewPictiureDialog1::SavePictureItem1Click() {
  if (picture_.isNull()) return;
  const QString path = CurrentPrompter().SaveFileName(QStringLiteral("Сохранить как"), QString(),
                                                      QStringLiteral("bmp"), QStringLiteral("Bitmaps (*.bmp)"));
  if (path.isEmpty()) return;
  // The wait cursor is restored before any warning, so the message box is not shown under it.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const bool saved = SavePictureBmp(picture_, path, error);
  QGuiApplication::restoreOverrideCursor();
  if (!saved) CurrentPrompter().Warn(windowTitle(), error);
}

void TViewPictiureDialog1::Image1Click() { reject(); }

// Esc is handled on release and returns after reject, so the base class never sees it.
void TViewPictiureDialog1::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

}  // namespace korvan
