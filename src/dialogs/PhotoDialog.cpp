/*
 * Shows a camera's picture live. The camera is connected only after the dialog's first paint, and
 * a timer then pulls a frame every 50 ms and stretches it onto a fixed 640×487 bitmap that the
 * image label displays. The photo button toggles live_: it disconnects to freeze the last frame
 * and reconnects to resume. "Добавить в схему" is enabled by the first frame shown, and Picture
 * hands that bitmap to the caller. A failure to connect or to grab stops the timer and warns
 * through the prompter. Both done and the destructor disconnect the source.
 */
#include "dialogs/PhotoDialog.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "support/Prompter.h"

namespace korvan {
namespace {

const QString kWaiting = QStringLiteral("Инициализация камеры. Ждите...");
const QString kTake = QStringLiteral("   Сфотографировать");
const QString kResume = QStringLiteral("   Продолжить съемку");

}  // namespace

TPhotoDialog1::TPhotoDialog1(std::unique_ptr<FrameSource> source, QWidget* parent)
    : QDialog(parent), source_(std::move(source)) {
  setObjectName(QStringLiteral("PhotoDialog1"));
  setWindowTitle(QStringLiteral("Web-камера"));

  Image1 = new QLabel(kWaiting);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(kImageWidth, kImageHeight);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setWordWrap(true);
  QFont big = Image1->font();
  big.setPointSize(18);
  Image1->setFont(big);
  Image1->setStyleSheet(QStringLiteral("background-color: #202020; color: white;"));

  PhotoSpeedButton1 = new QPushButton(kTake);
  PhotoSpeedButton1->setObjectName(QStringLiteral("PhotoSpeedButton1"));
  PhotoSpeedButton1->setAutoDefault(false);
  connect(PhotoSpeedButton1, &QPushButton::clicked, this, &TPhotoDialog1::PhotoSpeedButton1Click);

  OkButton1 = new QPushButton(QStringLiteral("Добавить в схему"));
  OkButton1->setObjectName(QStringLiteral("OkButton1"));
  OkButton1->setAutoDefault(false);
  // Nothing to add until a frame has been shown.
  OkButton1->setEnabled(false);
  // The check is repeated here even though the button starts disabled, so accept never happens
  // without a frame.
  connect(OkButton1, &QPushButton::clicked, this, [this] {
    if (hasFrame_) accept();
  });
  CancelButton1 = new QPushButton(QStringLiteral("Отменить"));
  CancelButton1->setObjectName(QStringLiteral("CancelButton1"));
  CancelButton1->setAutoDefault(false);
  connect(CancelButton1, &QPushButton::clicked, this, &QDialog::reject);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 1, 1, 8);
  column->addWidget(Image1);
  auto* panel3 = new QHBoxLayout;
  panel3->addWidget(PhotoSpeedButton1);
  panel3->addStretch(1);
  column->addLayout(panel3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkButton1);
  buttons->addWidget(CancelButton1);
  column->addLayout(buttons);

  // The bitmap exists at full size from the start, so Picture always has kImageWidth×kImageHeight
  // pixels.
  image_ = QImage(kImageWidth, kImageHeight, QImage::Format_RGB32);
  image_.fill(Qt::white);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // 50 ms gives about twenty frames a second.
  Timer1->setInterval(50);
  connect(Timer1, &QTimer::timeout, this, &TPhotoDialog1::Timer1Timer);
}

// Disconnecting here as well covers a dialog that is destroyed without going through done.
TPhotoDialog1::~TPhotoDialog1() {
  Timer1->stop();
  source_->Disconnect();
}

void TPhotoDialog1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dialog paints first, then the camera is started under the hourglass.
  if (!activated_) QTimer::singleShot(0, this, &TPhotoDialog1::FormActivate);
}

void TPhotoDialog1::FormActivate() {
  if (activated_) return;
  activated_ = true;
  // The camera is connected only while still live; a frame frozen before activation stays frozen.
  if (live_) Connect();
}

void TPhotoDialog1::ShowError(const QString& text, const QString& reason) {
  CurrentPrompter().Warn(windowTitle(), reason.isEmpty() ? text : text + QLatin1Char('\n') + reason);
}

void TPhotoDialog1::Connect() {
  // The wait cursor is restored before any warning, so the message box does not show an hourglass.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  // A source that is already connected is not connected again, because the || stops at the first
  // true.
  const bool connected = source_->IsConnected() || source_->Connect(error);
  QGuiApplication::restoreOverrideCursor();
  if (!connected) {
    Timer1->stop();
    // Once a frame has been shown, the frozen picture stays on screen instead of being replaced by
    // text.
    if (!hasFrame_) Image1->setText(QStringLiteral("Web-камера не подключена."));
    ShowError(QStringLiteral("Ошибка при подключении к Web-камере!"), error);
    return;
  }
  Timer1->start();
  // The first frame is shown straight away instead of after the first 50 ms tick.
  GrabFrame();
}

void TPhotoDialog1::GrabFrame() {
  // This guard stops timer ticks that arrive after a disconnect from touching the source.
  if (!source_->IsConnected()) return;
  QString error;
  const QImage frame = source_->GrabFrame(error);
  if (!error.isEmpty()) {
    // A failed device would report again on every tick; the user restarts it with the button.
    Disconnect();
    if (!hasFrame_) Image1->setText(QStringLiteral("Web-камера не работает."));
    ShowError(QStringLiteral("Ошибка при работе с Web-камерой!"), error);
    return;
  }
  // A null frame with no error means nothing new arrived, so the previous picture stays.
  if (frame.isNull()) return;
  {
    // The painter is scoped so that it finishes painting before image_ is converted into a pixmap.
    QPainter p(&image_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Every frame is stretched to the whole bitmap, whatever its own size or aspect ratio.
    p.drawImage(QRect(0, 0, image_.width(), image_.height()), frame);
  }
  Image1->setPixmap(QPixmap::fromImage(image_));
  hasFrame_ = true;
  OkButton1->setEnabled(true);
}

void TPhotoDialog1::Timer1Timer() { GrabFrame(); }

void TPhotoDialog1::Disconnect() {
  Timer1->stop();
  source_->Disconnect();
}

void TPhotoDialog1::PhotoSpeedButton1Click() {
  if (live_) {
    Disconnect();
    PhotoSpeedButton1->setText(kResume);
  } else {
    Connect();
    PhotoSpeedButton1->setText(kTake);
  }
  // The flag flips after the action, so live_ records the state that was just entered.
  live_ = !live_;
}

void TPhotoDialog1::keyPressEvent(QKeyEvent* event) {
  // F1 has no help to show here; Esc closes as "Отменить".
  if (event->key() == Qt::Key_F1) return;
  QDialog::keyPressEvent(event);
}

void TPhotoDialog1::done(int result) {
  // Accept, reject and Esc all pass through here, so the camera stops as soon as the dialog
  // closes, while image_ keeps the picture for the caller.
  Disconnect();
  QDialog::done(result);
}

}  // namespace korvan
