// The picture commands of the main window: the "Картинка" submenu of the canvas context menu,
// and the file or camera step that completes a new picture or snapshot figure.

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include "app/KorvanForm.h"
#include "figures/PictureLoading.h"
#include "support/NamedObjects.h"
#include "support/Prompter.h"

namespace korvan {

void TKorvanForm1::BuildPictureMenu(QMenu* popup) {
  // Enabled for a picture or snapshot only, with the other command states.
  LoadPictItem1 = new QMenu(QStringLiteral("Картинка"), this);
  LoadPictItem1->setObjectName(QStringLiteral("LoadPictItem1"));
  LoadPictItem1->addActions({Act("LoadPicturesItem1"), Act("PhotoWebItem1")});
  LoadPictItem1->addSeparator();
  LoadPictItem1->addActions({Act("ViewPictiureItem1"), Act("SetOrignialSizeItem1")});
  LoadPictItem1->menuAction()->setEnabled(false);
  if (!popup) return;
  // After the binding commands, before what follows them.
  QAction* before = TableItem1 && popup->actions().contains(TableItem1) ? TableItem1 : nullptr;
  popup->insertAction(before, LoadPictItem1->menuAction());
  popup->insertSeparator(before);
}

void TKorvanForm1::SetPicture(int index, QImage picture, bool newFigure) {
  const auto set = [&](stScena& scene, FormulaGrid&) {
    scene.Figures[static_cast<std::size_t>(index)].Picture = std::move(picture);
    return true;
  };
  // A figure being drawn has its step from the press already.
  if (newFigure)
    doc_.Change(SchemeChange::Figures, set, {index});
  else
    doc_.Edit(SchemeChange::Figures, set);
}

bool TKorvanForm1::LoadPicture(int index, bool newFigure) {
  // The command works on the selected figure, the one its callers hand over.
  const int s = FindSelected();
  if (s < 0 || s != index || !ShowsPicture(doc_.Figures()[static_cast<std::size_t>(s)])) return false;
  const QString path =
      CurrentPrompter().OpenFileName(QStringLiteral("Загрузить картинку"), QString(), QStringLiteral("bmp"),
                                     QStringLiteral("Рисунок (*.bmp *.jpg *.jpeg)"));
  if (path.isEmpty()) return false;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  PictureLoad loaded = LoadPictureFile(path);
  QGuiApplication::restoreOverrideCursor();
  if (!loaded.Ok()) {
    // The figure keeps the picture it had; nothing is recorded for undo.
    CurrentPrompter().Warn(doc_.State().Title, loaded.error);
    return false;
  }
  SetPicture(s, std::move(loaded.image), newFigure);
  return true;
}

bool TKorvanForm1::TakePhoto(int index, bool newFigure) {
  const int s = FindSelected();
  if (s < 0 || s != index || !ShowsPicture(doc_.Figures()[static_cast<std::size_t>(s)])) return false;
  QImage frame;
  if (!CurrentPrompter().TakePhoto(frame) || frame.isNull()) return false;
  SetPicture(s, frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32),
             newFigure);
  return true;
}

void TKorvanForm1::LoadPicturesItem1Click() { LoadPicture(FindSelected()); }

void TKorvanForm1::PhotoWebItem1Click() { TakePhoto(FindSelected()); }

void TKorvanForm1::ViewPictiureItem1Click() {
  const int s = FindSelected();
  if (s < 0) return;
  CurrentPrompter().ViewPicture(doc_.Figures()[static_cast<std::size_t>(s)].Picture);
}

void TKorvanForm1::SetOrignialSizeItem1Click() {
  const int s = FindSelected();
  if (s < 0) return;
  stFigure resized = doc_.Figures()[static_cast<std::size_t>(s)];
  if (!SetOriginalPictureSize(resized)) return;
  doc_.Edit(SchemeChange::Figures, [&](stScena& scene, FormulaGrid&) {
    scene.Figures[static_cast<std::size_t>(s)] = std::move(resized);
    return true;
  });
}

}  // namespace korvan
