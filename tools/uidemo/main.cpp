// uidemo: shows the platform layer's grid, bound controls, tool bar and
// report preview over in-memory data, for a look by eye.
//
//   uidemo [--rows N] [--screenshot FILE.png]
//
// With --screenshot the window is shown, given a moment to lay itself out
// and paint, saved as a PNG picture, and the program ends (exit 1 when the
// picture could not be written). Run it under xvfb-run on a machine
// without a display.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

#include "common/buscar_texto.h"
#include "engine/files/text/collation.h"
#include "tools/uidemo/demo_window.h"

int main(int argc, char** argv) {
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
  engine::TLocaleFormatSettings formats;
  engine::SaveFormatSettings(formats);
  formats.DecimalSeparator = ',';
  formats.ThousandSeparator = '.';
  formats.DateSeparator = '/';
  formats.ShortDateFormat = "dd/mm/yyyy";
  engine::ApplyFormatSettings(formats);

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
