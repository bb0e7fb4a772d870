/*
 * Draws the tool cursors at run time and serves them by a number from 1 to 22. kSpecs holds one
 * spec per cursor in number order; RegisterToolCursors draws each into a process-wide vector once,
 * and ToolCursor and ToolPicture read from that vector. Before registration ToolCursor gives the
 * arrow. ToolPicture crops the glyph corner out of a cursor pixmap, and it draws three filled
 * variants that have no cursor. ToolCursorName reads the names straight from kSpecs and needs no
 * registration.
 */
#include "app/ToolCursors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <vector>

namespace korvan {
namespace {

// The shape alone; whether it is filled is a separate flag in CursorSpec, so one glyph serves both
// the outline and the filled tool.
enum class Glyph {
  Line, Rect, RoundRect, Ellipse, Triangle, SquareTriangle, Strelka, DoubleStrelka, Romb, Text, Picture, Photo,
  Table, Curve, Pipette
};

struct CursorSpec {
  const char* name;
  Glyph glyph;
  bool filled;
};

// Index is number − 1, so the order is the numbering: Strelka at index 11 is kStrelkaCursor 12,
// DoubleStrelka at 12 is 13, Text at 15 is kTextCursor 16. Inserting a row shifts every later
// number.
constexpr std::array<CursorSpec, kToolCursorCount> kSpecs = {{
    {"Line", Glyph::Line, false},
    {"Rectangle", Glyph::Rect, false},
    {"FillRect", Glyph::Rect, true},
    {"RoundRect", Glyph::RoundRect, false},
    {"FillRoundRect", Glyph::RoundRect, true},
    {"Ellipse", Glyph::Ellipse, false},
    {"FillEllipse", Glyph::Ellipse, true},
    {"Triangle", Glyph::Triangle, false},
    {"FillTriangle", Glyph::Triangle, true},
    {"SquareTriangle", Glyph::SquareTriangle, false},
    {"FillSquareTriangle", Glyph::SquareTriangle, true},
    {"Strelka", Glyph::Strelka, false},
    {"DoubleStrelka", Glyph::DoubleStrelka, false},
    {"Romb", Glyph::Romb, false},
    {"FillRomb", Glyph::Romb, true},
    {"Text", Glyph::Text, false},
    {"Picture", Glyph::Picture, false},
    {"Photo", Glyph::Photo, false},
    {"Table", Glyph::Table, false},
    {"Curve", Glyph::Curve, false},
    {"FillCurve", Glyph::Curve, true},
    {"Pipetka", Glyph::Pipette, false},
}};

// Logical pixels; Draw scales the pixmap for dense screens.
constexpr int kSize = 32;
// The cross is drawn 7 pixels out each way, from 0 to 14, so its centre sits at (7, 7).
constexpr QPoint kHotSpot(7, 7);

void DrawGlyph(QPainter& p, Glyph g, bool filled) {
  // The glyph sits in the lower right 16 x 16 square.
  const QRect box(14, 14, 15, 15);
  p.setBrush(filled ? QBrush(Qt::black) : Qt::NoBrush);
  switch (g) {
    case Glyph::Line:
      p.drawLine(box.bottomLeft(), box.topRight());
      break;
    case Glyph::Rect:
      // Shapes needing a flatter frame trim 3 pixels top and bottom: the 15-wide box becomes 15 ×
      // 9, rows 17 to 25.
      p.drawRect(box.adjusted(0, 3, 0, -3));
      break;
    case Glyph::RoundRect:
      p.drawRoundedRect(box.adjusted(0, 3, 0, -3), 4, 4);
      break;
    case Glyph::Ellipse:
      p.drawEllipse(box.adjusted(0, 3, 0, -3));
      break;
    case Glyph::Triangle:
      p.drawPolygon(QPolygon({QPoint(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft()}));
      break;
    case Glyph::SquareTriangle:
      p.drawPolygon(QPolygon({box.topLeft(), box.bottomRight(), box.bottomLeft()}));
      break;
    case Glyph::Strelka:
    case Glyph::DoubleStrelka: {
      // With the box at 14..28 the shaft lies on y = 21; a head's tip is at x 28 and its back at
      // 23, spanning y 17 to 25.
      const int y = box.center().y();
      p.drawLine(box.left(), y, box.right(), y);
      // Line heads, or solid ones as the filled arrow draws them.
      const auto head = [&](int tip, int back) {
        if (filled) {
          p.drawPolygon(QPolygon({QPoint(tip, y), QPoint(back, y - 4), QPoint(back, y + 4)}));
        } else {
          p.drawLine(tip, y, back, y - 4);
          p.drawLine(tip, y, back, y + 4);
        }
      };
      head(box.right(), box.right() - 5);
      if (g == Glyph::DoubleStrelka) head(box.left(), box.left() + 5);
      break;
    }
    case Glyph::Romb: {
      const QPoint c = box.center();
      p.drawPolygon(QPolygon({QPoint(c.x(), box.top()), QPoint(box.right(), c.y()), QPoint(c.x(), box.bottom()),
                              QPoint(box.left(), c.y())}));
      break;
    }
    case Glyph::Text: {
      QFont f(QStringLiteral("Liberation Serif"));
      f.setPixelSize(16);
      f.setBold(true);
      p.setFont(f);
      // A filled text box is a box in the brush with the text on it.
      if (filled) {
        // Only the black pass asks for filled, so the white halo pass never paints this box.
        p.fillRect(box.adjusted(0, 1, 1, 0), p.pen().color());
        const QPen pen = p.pen();
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("T"));
        p.setPen(pen);
      } else {
        p.drawText(box, Qt::AlignCenter, QStringLiteral("T"));
      }
      break;
    }
    case Glyph::Picture:
      p.drawRect(box.adjusted(0, 2, 0, -2));
      p.drawPolyline(QPolygon({QPoint(box.left() + 1, box.bottom() - 3), QPoint(box.left() + 6, box.top() + 6),
                               QPoint(box.left() + 9, box.bottom() - 6), QPoint(box.left() + 11, box.bottom() - 8),
                               QPoint(box.right() - 1, box.bottom() - 3)}));
      break;
    case Glyph::Photo:
      p.drawRect(box.adjusted(0, 4, 0, -1));
      p.drawRect(QRect(box.left() + 4, box.top() + 1, 5, 3));
      p.drawEllipse(QRect(box.left() + 4, box.top() + 6, 7, 7));
      break;
    case Glyph::Table:
      p.drawRect(box.adjusted(0, 2, 0, -2));
      p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
      // Row lines start 6 below the top and stop short of the frame's lower edge: with top 14 and
      // bottom 28 they fall at y 20 and 24.
      for (int y = box.top() + 6; y < box.bottom() - 2; y += 4) p.drawLine(box.left(), y, box.right(), y);
      break;
    case Glyph::Curve: {
      QPainterPath path(QPointF(box.left(), box.bottom()));
      path.cubicTo(QPointF(box.left() + 4, box.top()), QPointF(box.right() - 4, box.bottom()),
                   QPointF(box.right(), box.top()));
      // Closing the path joins the curve's end back to its start, so the brush fills between the
      // curve and that chord.
      if (filled) path.closeSubpath();
      p.drawPath(path);
      break;
    }
    case Glyph::Pipette:
      p.drawLine(box.left() + 1, box.bottom() - 1, box.right() - 4, box.top() + 4);
      p.setBrush(Qt::black);
      p.drawEllipse(QRect(box.right() - 6, box.top(), 6, 6));
      break;
  }
}

QCursor Draw(const CursorSpec& spec) {
  // Drawn at the screens' resolution, so that a high-density screen shows it sharp, not enlarged.
  const qreal ratio = std::max<qreal>(1, qGuiApp->devicePixelRatio());
  QPixmap pixmap(QSize(kSize, kSize) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // A white halo under black strokes keeps the cursor visible on any background.
  for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
    p.setPen(QPen(colour, width));
    p.drawLine(kHotSpot.x() - 7, kHotSpot.y(), kHotSpot.x() + 7, kHotSpot.y());
    p.drawLine(kHotSpot.x(), kHotSpot.y() - 7, kHotSpot.x(), kHotSpot.y() + 7);
    // Both passes draw the same lines, 3 pixels wide in white, then 1 pixel in black on top;
    // filling only in the black pass keeps the solid shapes black.
    DrawGlyph(p, spec.glyph, spec.filled && colour == Qt::black);
  }
  p.end();
  // The hot spot is given in logical pixels; Qt scales it by the pixmap's ratio.
  return QCursor(pixmap, kHotSpot.x(), kHotSpot.y());
}

std::vector<QCursor>& Cursors() {
  // Function-local static shared by registration and every lookup; it stays empty until
  // RegisterToolCursors runs.
  static std::vector<QCursor> cursors;
  return cursors;
}

}  // namespace

void RegisterToolCursors() {
  std::vector<QCursor>& cursors = Cursors();
  // Drawn once; a second call keeps the cursors already made.
  if (!cursors.empty()) return;
  for (const CursorSpec& spec : kSpecs) cursors.push_back(Draw(spec));
}

QPixmap ToolPicture(int number, bool filled) {
  // The filled look of the arrows and the text box has no cursor of its own: it is drawn for the
  // button alone.
  QPixmap cursor;
  if (filled && (number == kStrelkaCursor || number == kDoubleStrelkaCursor || number == kTextCursor)) {
    // Each variant is drawn on the first filled request for it and kept for later calls; like the
    // cursors, this needs a QGuiApplication.
    static const QPixmap strelka = Draw({"FillStrelka", Glyph::Strelka, true}).pixmap();
    static const QPixmap doubleStrelka = Draw({"FillDoubleStrelka", Glyph::DoubleStrelka, true}).pixmap();
    static const QPixmap text = Draw({"FillText", Glyph::Text, true}).pixmap();
    cursor = number == kStrelkaCursor ? strelka : number == kDoubleStrelkaCursor ? doubleStrelka : text;
  } else {
    cursor = ToolCursor(number).pixmap();
  }
  // The glyph's corner of the cursor, taken in the pixmap's own (device) pixels.
  const qreal d = cursor.devicePixelRatio();
  // The crop is logical 12..30 each way, two pixels round the 14..28 glyph box; at ratio 2 it
  // takes device pixels 24 to 61.
  QPixmap glyph = cursor.copy(QRectF(12 * d, 12 * d, 19 * d, 19 * d).toRect());
  glyph.setDevicePixelRatio(d);
  return glyph;
}

QCursor ToolCursor(int number) {
  const std::vector<QCursor>& cursors = Cursors();
  // Checked against the registered count, not the constant, so any number asked for before
  // RegisterToolCursors gives the arrow.
  if (number < 1 || number > static_cast<int>(cursors.size())) return QCursor(Qt::ArrowCursor);
  return cursors[static_cast<size_t>(number - 1)];
}

QString ToolCursorName(int number) {
  // Checked against the constant, so names are available before registration.
  if (number < 1 || number > kToolCursorCount) return QString();
  return QString::fromLatin1(kSpecs[static_cast<size_t>(number - 1)].name);
}

}  // namespace korvan
