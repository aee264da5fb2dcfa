#include "core/runtime_error.h"

#include <string>

#include "core/app.h"
#include "platform/graph.h"
#include "platform/program_exit.h"

namespace kf {

void runtimeError(App& app, int code) {
    closeGraph(app.platform);
    app.platform.writeLine(tr(app, "Laufzeitfehler %s", {std::to_string(code)}));
    endProgram(code);
}

}  // namespace kf
