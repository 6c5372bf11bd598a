// What the catalogue and personnel reports share: the standard page header
// (the program title, the holder and the report title; the logo where
// given) and footer (title, "Pág. " and the page number, the printing
// time), and the run that starts a new page for every value of a field.
#pragma once

#include <QDate>
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <span>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/shell/config.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report.h"

namespace catalogos {

// The installation's logo (LOGOTIPO of Config) when the reports carry it
// (Logo_Activado); a null image otherwise.
QImage LogoInstalacion(const calc::CalcContext& ctx);

// `logo`: printed at the left of the header, the texts moved right of it.
void CabeceraCatalogo(platform::report::Report& r, const app::shell::TConfig& config, const QString& titulo,
                      const QImage& logo = {});

// A row value that holds a date or a date and time: its date; null
// otherwise.
QDate FechaDeValor(const QVariant& valor);

// A field of the row printed in `rect`: dates as "dd/mm/yyyy", anything
// else as the row shows it.
platform::report::Element& AddCampo(platform::report::Band& banda, const QRectF& rect, const QString& campo);

// Labelled values of a band: the label in bold at (x, y), `etiqueta` mm
// wide, the field (printed as AddCampo does) after it, `ancho` mm wide or
// `valor` when 0.
struct TDatoInforme {
  double x, y;
  const char* etiqueta;  // UTF-8
  const char* campo;
  double ancho = 0;
};
void AnadirDatos(platform::report::Band& banda, std::span<const TDatoInforme> datos, double etiqueta, double valor);

// The child band of `detalle` with the notes of the row ("Observaciones"
// and the field), printed only when there are any.
void AnadirNotas(platform::report::Band& detalle, const QString& etiqueta, const QString& campo, double x = 0,
                 double ancho_etiqueta = 28);

// The rows a report prints: all the table's rows in its current order, or
// (PaginaPorValor) those of one value.
using TPrepararInforme = std::function<platform::report::PreparedReport(platform::report::RowSource& filas)>;
platform::report::PreparedReport PrepararSobreTabla(engine::TEngineTable& tabla, const TPrepararInforme& preparar);
// Prepares once per value of `campo` in the table's current order, over the
// rows of that value, and joins the pages (numbered again): each value
// starts a new page.
platform::report::PreparedReport PaginaPorValor(engine::TEngineTable& tabla, const std::string& campo,
                                                const TPrepararInforme& preparar);

}  // namespace catalogos
