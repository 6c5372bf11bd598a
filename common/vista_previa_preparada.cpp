/*
 * Wraps finished pages in a new report with one row per page, whose detail band is a single
 * picture the size of the sheet, and passes it to MostrarVistaPrevia.
 */
#include "common/vista_previa_preparada.h"

#include <QImage>
#include <QVariant>

#include "common/vista_previa.h"
#include "platform/report/report.h"

namespace common {

namespace {

// Picture resolution of a page (about 200 dots per inch).
constexpr double kPuntosPorMmPaginaPreparada = 8;

}  // namespace

void MostrarVistaPreviaPreparada(const platform::report::PreparedReport& informe, const QString& titulo) {
  if (informe.PageCount() == 0) return;
  platform::report::MemoryRows paginas({QStringLiteral("PAGINA")});
  // Rows hold page indexes from zero: three pages give 0, 1 and 2.
  for (int i = 0; i < informe.PageCount(); ++i) paginas.AddRow({i});
  platform::report::Report r;
  r.title = titulo;
  r.page.size = informe.page_size;
  r.page.orientation = informe.orientation;
  // The picture covers the whole sheet, so no margin is added around it.
  r.page.margins = {0, 0, 0, 0};
  r.SetSource(&paginas);
  const QSizeF papel = r.PaperSize();
  platform::report::Band& hoja = r.Detail();
  hoja.height = papel.height();
  hoja.AddImage({0, 0, papel.width(), papel.height()}, QImage()).Named(QStringLiteral("Pagina"));
  // Each page is drawn only when its row is printed. The captured reference and the local rows
  // stay valid because the preview runs before this function returns.
  hoja.before_print = [&informe](platform::report::Band& b, const platform::report::RowView& fila) {
    b.Find(QStringLiteral("Pagina"))->image = informe.PageImage(fila.Value(QStringLiteral("PAGINA")).toInt(), kPuntosPorMmPaginaPreparada);
    return true;
  };
  MostrarVistaPrevia(r);
}

}  // namespace common
