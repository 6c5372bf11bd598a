/*
 * Lists the expiry notices of equipment controls, prints them and deletes them by hand. Mostrar
 * loads the saved filter and lists; Filtrar saves the public filter fields and lists again, so
 * callers set Tipo and Equipo first. Refrescar turns the filter and the current sort order into
 * one query and replaces the row vector that ControlDeAviso and EliminarAviso index. The report
 * works on rows handed to it, not on the list object, and the sort order lasts only as long as the
 * object.
 */
#include "app/controls/caduca_controles_equi.h"

#include <algorithm>

#include "app/calc/caducidad_controles.h"
#include "app/calc/calc_datos.h"
#include "app/kit/informe_estandar.h"
#include "common/controles_fecha.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {
const QString kSeccionCaducaEqui = QStringLiteral("CaducaControlesEqui");
}  // namespace

// The day of expiry itself already counts as due. An invalid date compares lower than a valid one,
// so a notice without a date is red as well.
QColor ColorAvisoEqui(const QDate& hoy, const QDate& caduca) {
  return hoy >= caduca ? QColor(255, 0, 0) : QColor(0, 0, 128);
}

platform::report::PreparedReport InformeCaducaControlesEqui(const calc::CalcContext& ctx,
                                                            const std::vector<TFilaCaducaEqui>& filas) {
  using platform::report::RowView;
  // Sorting a copy leaves the caller's rows in their order, which matters because the screen's row
  // numbers index them.
  std::vector<TFilaCaducaEqui> orden = filas;
  // Earlier dates come first and the plate decides within one date. Rows equal in both keep the
  // order they were given in, which is what the stable sort is for.
  std::stable_sort(orden.begin(), orden.end(), [](const TFilaCaducaEqui& a, const TFilaCaducaEqui& b) {
    return a.Caduca != b.Caduca ? a.Caduca < b.Caduca : a.Matricula < b.Matricula;
  });
  // These column names are the ones the group, its heading expression and the detail fields look
  // up below; rename one and its uses must follow. AddRow fills them by position, in this same
  // order.
  platform::report::MemoryRows filas_informe({"MATRI_EQUI", "S_EQUIPO", "COD_EQUI", "S_CONTROL", "CADUCA", "DIASFALTAN"});
  for (const TFilaCaducaEqui& f : orden)
    filas_informe.AddRow({f.Matricula, f.SEquipo, f.CodEqui, f.SControl, common::TextoFecha(f.Caduca), f.DiasFaltan});
  const QString titulo = QStringLiteral("Controles de Equipos para Renovar");
  platform::report::Report r;
  // The report receives a pointer to the local rows, so Prepare has to run before this function
  // returns.
  kit::PrepararInforme(r, ctx, titulo, &filas_informe, QRectF{50, 14, 110, 7});
  platform::report::Group& equipo = r.AddGroupByField("MATRI_EQUI");
  equipo.repeat_header = true;  // a machine going on to a new page heads it again
  equipo.header.height = 12;
  equipo.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Equipo: " + v.Text("S_EQUIPO") + "   Código " + v.Text("COD_EQUI") + "   Matrícula " + v.Text("MATRI_EQUI");
  }).Bold();
  const char* titulos[] = {"TIPO DE CONTROL", "CADUCIDAD", "DIAS"};
  const char* campos[] = {"S_CONTROL", "CADUCA", "DIASFALTAN"};
  // The columns sit side by side and fill the 190 of the heading: 0 to 90, 90 to 130 and 130 to
  // 190. Labels and data share both arrays and so stay aligned.
  const double x[] = {0, 90, 130}, ancho[] = {90, 40, 60};
  for (int i = 0; i < 3; ++i) {
    equipo.header.AddLabel({x[i], 6, ancho[i], 6}, titulos[i]).Bold();
    r.Detail().AddDataText({x[i], 0, ancho[i], 5}, campos[i]);
  }
  return r.Prepare();
}

TListaCaducaControlesEqui::TListaCaducaControlesEqui(const calc::CalcContext& ctx, QString rutaIni)
    : ctx_(ctx), ini_(std::move(rutaIni)) {}

// The page code is set before the list is read. A negative saved code needs no correction here,
// since the filter tests ask for more than 0.
void TListaCaducaControlesEqui::Mostrar() {
  ctx_.estado->PantallaEquiActual = kPaginaCaducaControlesEqui;
  const platform::TIniFile ini(ini_);
  Tipo = ini.ReadInteger(kSeccionCaducaEqui, "TipoControl", 0);
  Equipo = ini.ReadInteger(kSeccionCaducaEqui, "Equipo", 0);
  Refrescar();
}

void TListaCaducaControlesEqui::Cerrar() { ctx_.estado->PantallaEquiActual = 60; }

// Builds the query in two steps, because the Where clause depends on which filters are set. Tipo
// and Equipo together give " Where Cod_Control = :t and Cod_Equipo = :e"; Equipo alone gives "
// Where Cod_Equipo = :e".
void TListaCaducaControlesEqui::Refrescar() {
  filas_.clear();
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbCaducaEqui from CaducaControlesEqui"});
  std::string donde;
  if (Tipo > 0) donde = " Where Cod_Control = :t";
  if (Equipo > 0) donde += std::string(donde.empty() ? " Where" : " and") + " Cod_Equipo = :e";
  // The order can be joined as plain text because orden_ only takes the fixed lists written in
  // this class.
  q.Linea(donde + " Order By " + orden_.toStdString());
  // Each parameter is set under the same test that added its placeholder; the two pairs of tests
  // must change together.
  if (Tipo > 0) q.Param("t").SetAsInteger(Tipo);
  if (Equipo > 0) q.Param("e").SetAsInteger(Equipo);
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    TFilaCaducaEqui f;
    f.Codigo = calc::Entero(r.FieldByName("CODIGO"));
    f.Equipo = calc::Entero(r.FieldByName("COD_EQUIPO"));
    f.Tipo = calc::Entero(r.FieldByName("COD_CONTROL"));
    f.HayNotas = calc::Texto(r.FieldByName("HAY_NOTAS"));
    f.CodEqui = calc::Texto(r.FieldByName("COD_EQUI"));
    f.Matricula = calc::Texto(r.FieldByName("MATRI_EQUI"));
    f.SEquipo = calc::Texto(r.FieldByName("S_EQUIPO"));
    f.SControl = calc::Texto(r.FieldByName("S_CONTROL"));
    f.DiasFaltan = calc::Texto(r.FieldByName("DIASFALTAN"));
    f.Notas = calc::Texto(r.FieldByName("NOTAS"));
    f.Caduca = calc::Fecha(r.FieldByName("CADUCA"));
    filas_.push_back(f);
  }
}

void TListaCaducaControlesEqui::Filtrar() {
  platform::TIniFile ini(ini_);
  ini.WriteInteger(kSeccionCaducaEqui, "TipoControl", Tipo);
  ini.WriteInteger(kSeccionCaducaEqui, "Equipo", Equipo);
  ini.UpdateFile();
  Refrescar();
}

// The cleared filter is saved too, so the next Mostrar starts without one.
void TListaCaducaControlesEqui::QuitarFiltro() {
  Tipo = Equipo = 0;
  Filtrar();
}

// A column that matches none of the three keeps the current order, and the list is read again all
// the same.
void TListaCaducaControlesEqui::ClicTitulo(const QString& campo) {
  if (campo == "MATRI_EQUI") orden_ = "Matri_Equi, S_Control, Caduca";
  if (campo == "S_CONTROL") orden_ = "S_Control, Caduca";
  if (campo == "CADUCA") orden_ = "Caduca, Matri_Equi";
  Refrescar();
}

// Looks the control up by the machine and type of the notice, not by the notice's own code. A row
// outside the list gives 0, the same answer as a control that no longer exists.
int TListaCaducaControlesEqui::ControlDeAviso(int fila, const std::function<void(int, int)>& mostrar) const {
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) return 0;
  const TFilaCaducaEqui& f = filas_[static_cast<std::size_t>(fila)];
  return calc::CaducidadControlEquiActual(ctx_, f.Equipo, f.Tipo, mostrar);
}

bool TListaCaducaControlesEqui::PuedeRenovar() const {
  const bool derecho = ctx_.estado->fCrear() && ctx_.estado->fModificar();
  if (!derecho) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
  }
  return derecho;
}

bool TListaCaducaControlesEqui::EliminarAviso(int fila) {
  if (!ctx_.estado->fCrear()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  // An index outside the list gets the same message as an empty list.
  if (filas_.empty() || fila < 0 || fila >= static_cast<int>(filas_.size())) {
    common::MostrarMensaje("Error al eliminar Controles pendientes de renovar.",
                           "La base de datos de Controles pendientes de renovar está vacía.", common::TipoMensaje::Error);
    return false;
  }
  if (!common::MostrarPregunta("Atención", "Desea borrar el registro seleccionado?", true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion)) {
    return false;
  }
  // A failed delete is reported here and returns false before Refrescar, so the rows on screen
  // stay as they were.
  try {
    TConsulta b(ctx_, TBase::Principal, {"Delete from CaducaControlesEqui", "Where Codigo = :c"});
    b.Param("c").SetAsInteger(filas_[static_cast<std::size_t>(fila)].Codigo);
    b.Ejecutar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), "Error al ELIMINAR registro.");
    return false;
  }
  Refrescar();
  return true;
}

}  // namespace controles
