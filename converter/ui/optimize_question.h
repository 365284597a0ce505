#pragma once
// The auto-optimise question as the skin's confirmation box.

#include "converter/queue/auto_optimize.h"

class QWidget;

namespace queue {

// The question with Yes, No and Yes to All under the program's title, parented to parent (which
// may be null). Main thread.
OptimizeQuestion skinOptimizeQuestion(QWidget* parent);

} // namespace queue
