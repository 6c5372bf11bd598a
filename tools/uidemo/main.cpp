// uidemo: shows the platform layer's grid, bound controls, tool bar and
// report preview over in-memory data, for a look by eye.
//
//   uidemo [--rows N] [--screenshot FILE.png]
//
// With --screenshot the window is shown, given a moment to lay itself out
// and paint, saved as a PNG picture, and the program ends (exit 1 when the
// picture could not be written). Run it under xvfb-run on a machine
// without a display: without one (no DISPLAY, no WAYLAND_DISPLAY and no
// QT_QPA_PLATFORM chosen) it says so and exits 2 before Qt would abort.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/buscar_texto.h"
#include "common/formatos.h"
#include "tools/uidemo/demo_window.h"

namespace {

constexpr const char* kHelp =
    "usage: uidemo [--rows N] [--screenshot FILE.png]\n"
    "Shows the window layer (grid, bound controls, tool bar, report preview) over made-up vehicles.\n"
    "  --rows N             vehicles to make up (default 250)\n"
    "  --screenshot FILE    save a PNG picture of the window and end (exit 1 when it cannot be written)\n"
    "  --help               this text\n"
    "Needs a display; on a machine without one: xvfb-run uidemo --screenshot demo.png\n";

bool Given(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s", kHelp);
      return 0;
    }
  }
  if (!Given("DISPLAY") && !Given("WAYLAND_DISPLAY") && !Given("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "uidemo: no display to show the window on; run it under xvfb-run:\n"
                         "  xvfb-run uidemo --screenshot demo.png\n");
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("uidemo"));
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save a PNG of the window and end."),
                                      QStringLiteral("file"));
  const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Vehicles to make up (default 250)."),
                                QStringLiteral("count"), QStringLiteral("250"));
  parser.addOption(screenshot);
  parser.addOption(rows);
  parser.process(app);

  // The programs run with Spanish regional formats: 1.234,50 and dd/mm/yyyy.
  common::AplicarFormatosEspanoles();

  common::TFormBuscarTexto buscar;
  common::FormBuscarTexto = &buscar;
  uidemo::TDemoWindow window(std::max(1, parser.value(rows).toInt()));
  window.show();
  int result = 0;
  if (parser.isSet(screenshot)) {
    const QString file = parser.value(screenshot);
    QTimer::singleShot(800, &window, [&] {
      const bool saved = window.grab().save(file, "PNG");
      if (!saved) std::fprintf(stderr, "uidemo: cannot write %s\n", qPrintable(file));
      result = saved ? 0 : 1;
      QApplication::quit();
    });
  }
  const int loop = app.exec();
  common::FormBuscarTexto = nullptr;
  return result != 0 ? result : loop;
}
