#pragma once
// Notes the first paint of a widget it is installed on: the benchmarks of a window's first frame
// stop their clock there.

#include <QEvent>
#include <QObject>

namespace korvan {

class PaintWatch : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};

}  // namespace korvan
