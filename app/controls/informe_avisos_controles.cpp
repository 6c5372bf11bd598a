/*
 * Builds three printed reports about vehicle controls. The renewal listing works in two steps:
 * rows and their notes are staged in local tables, then a report grouped by company and plate
 * reads them back, and a guard object empties the tables when the combined call ends. The other
 * two reports skip the local tables: they copy their query's rows into memory and print from
 * there. Finding nothing to print is an ordinary result, given as zero rows or an empty optional,
 * so callers must test for it.
 */
#include "app/controls/informe_avisos_controles.h"

#include <QTime>
#include <cmath>
#include <map>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/controls/notas_informe.h"
#include "app/kit/informe_estandar.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;
using platform::report::RowView;

namespace {

constexpr const char* kTituloCaduca = "Controles de Vehículos para Renovar";

// The rows and their notes are emptied together, because notes left from an earlier run would
// otherwise be mixed with those of the new rows.
void VaciarListaCaduca(const calc::CalcContext& ctx) {
  TConsulta(ctx, TBase::Local, {"Delete from ListaCaducaControles"}).Ejecutar();
  VaciarNotasAux(ctx);
}

// A date field of a report row as "dd/mm/yyyy".
QString FechaFila(const RowView& v, const char* campo) {
  return common::TextoFecha(v.Value(QLatin1String(campo)).toDate());
}

// The local tables are emptied however the report ends.
struct TVaciarAlSalir {
  // Held by reference, so the context must outlive the guard.
  const calc::CalcContext& ctx;
  ~TVaciarAlSalir() {
    // A destructor must not let an exception out: during the unwinding of another one it would end
    // the program. A failed emptying is therefore dropped here, and the next staging empties the
    // tables again before it writes.
    try {
      VaciarListaCaduca(ctx);
    } catch (...) {
    }
  }
};

}  // namespace

int LlenarListaCaducaControles(const calc::CalcContext& ctx, int tipo, int vehiculo) {
  VaciarListaCaduca(ctx);
  std::string donde;
  // The first condition opens with " Where " and the later ones with " and ": vehicle 7 and type 3
  // give " Where Matricula = 7 and Tipo_Control = 3", and with no criteria the text stays empty.
  const auto anadir = [&](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  if (vehiculo > 0) anadir("Matricula = " + std::to_string(vehiculo));
  if (tipo > 0) anadir("Tipo_Control = " + std::to_string(tipo));
  // Of the vehicle filter only the state applies here.
  app::shell::TFiltroVehiculos estado;
  // A fresh filter with one member copied leaves the user's other vehicle criteria at their
  // defaults, so they do not narrow the list.
  estado.Estado = ctx.estado->FiltroVehiculos.Estado;
  const std::string condicion_estado = calc::CondicionVehiculos(estado, 0, {});
  // The condition arrives with its own " Where ", which is cut off so that anadir can put in the
  // right connective. The text must begin with exactly those characters.
  if (!condicion_estado.empty()) anadir(condicion_estado.substr(std::string(" Where ").size()));
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory BdCadControl from CaducaControles" + donde});
  TTabla lista(ctx, TBase::Local, "ListaCaducaControles");
  int n = 0;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    // Notes are looked up by vehicle and control type, and only for rows flagged as having them,
    // which spares a copy for the rest.
    if (calc::Texto(r.FieldByName("HAY_NOTAS")) == "SI") {
      CopiarNotasControlAux(ctx, calc::Entero(r.FieldByName("MATRICULA")),
                            calc::Entero(r.FieldByName("TIPO_CONTROL")));
    }
    lista->Append();
    // The copy goes by field name and leaves out CODIGO. Make and model have other names in the
    // source, so they are assigned one by one before the Post.
    calc::CopiarCamposIguales(r, lista.t(), {"CODIGO"});
    lista.Campo("MARCA").Assign(r.FieldByName("S_MARCA_VEHI"));
    lista.Campo("MODELO").Assign(r.FieldByName("S_MODELO_VEHI"));
    lista->Post();
    ++n;
  }
  if (n == 0) common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
  return n;
}

// Expects the rows to be staged already and only reads them. The notes object, the table and the
// row source are used while the report is being prepared, so all of them must stay in scope until
// Prepare() returns.
platform::report::PreparedReport InformeCaducaControles(const calc::CalcContext& ctx) {
  TNotasInforme notas(ctx);
  TTabla lista(ctx, TBase::Local, "ListaCaducaControles");
  // The index sets the order in which the groups meet the rows. A group breaks when its field
  // changes, so rows of one vehicle that were not adjacent would print its header more than once.
  lista->SetIndexName("Orden_Matri");
  platform::binding::TDataSetRows filas(lista.t());
  const QString titulo = QString::fromUtf8(kTituloCaduca);
  platform::report::Report r;
  kit::PrepararInforme(r, ctx, titulo, &filas, QRectF{50, 14, 110, 7});
  platform::report::Group& empresa = r.AddGroupByField("S_EMPRE_MATRI");
  empresa.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) { return "EMPRESA: " + v.Text("S_EMPRE_MATRI"); })
      .Bold();
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  vehiculo.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "MATRICULA: " + v.Text("S_MATRICULA") + "   MARCA Y MODELO: " + v.Text("MARCA") + ", " + v.Text("MODELO");
  }).Bold();
  // The captions hang from the vehicle header and so come again under each vehicle. Their
  // positions (0, 70 and 110, with widths 70, 40 and 80) must match the detail fields below.
  platform::report::Band& cabeceras = vehiculo.header.Child();
  cabeceras.AddLabel({0, 0, 70, 5}, "CONTROL").Bold();
  cabeceras.AddLabel({70, 0, 40, 5}, "CADUCIDAD").Bold();
  cabeceras.AddLabel({110, 0, 80, 5}, "DIAS QUE FALTAN O ESTA PASADO").Bold();
  r.Detail().AddDataText({0, 0, 70, 5}, "S_TIPO_CONTROL");
  r.Detail().AddExpression({70, 0, 40, 5}, [](const RowView& v) { return FechaFila(v, "CADUCIDAD"); });
  r.Detail().AddDataText({110, 0, 80, 5}, "DIAS_FALTAN");
  notas.Anadir(r);
  return r.Prepare();
}

std::optional<platform::report::PreparedReport> GenerarInformeCaducaControles(const calc::CalcContext& ctx, int tipo,
                                                                              int vehiculo) {
  // Declared before the staging so that it also covers an empty list and an exception. The
  // returned report is built before the guard's destructor runs, so the rows are still there while
  // it is prepared.
  const TVaciarAlSalir vaciar{ctx};
  if (LlenarListaCaducaControles(ctx, tipo, vehiculo) == 0) return std::nullopt;
  return InformeCaducaControles(ctx);
}

std::optional<platform::report::PreparedReport> ParteControl(const calc::CalcContext& ctx, int aviso) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbParte from CaducaControles", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(aviso);
  engine::TEngineQuery& a = q.Abrir();
  if (a.IsEmpty()) return std::nullopt;
  // The values in AddRow follow the order of these eight names; a column added or moved here must
  // be added or moved there too. The date goes in already as text, so the detail can print it as a
  // plain field.
  platform::report::MemoryRows fila({"S_MATRICULA", "COD_UNIDAD", "MARCA_MODELO", "S_TIPO_CONTROL", "CADUCIDAD",
                                     "DIAS_FALTAN", "S_EMPRE_SERV", "S_EMPRE_MATRI"});
  fila.AddRow({calc::Texto(a.FieldByName("S_MATRICULA")), calc::Texto(a.FieldByName("COD_UNIDAD")),
               calc::Texto(a.FieldByName("S_MARCA_VEHI")) + " - " + calc::Texto(a.FieldByName("S_MODELO_VEHI")),
               calc::Texto(a.FieldByName("S_TIPO_CONTROL")), common::TextoFecha(calc::Fecha(a.FieldByName("CADUCIDAD"))),
               calc::Texto(a.FieldByName("DIAS_FALTAN")), calc::Texto(a.FieldByName("S_EMPRE_SERV")),
               calc::Texto(a.FieldByName("S_EMPRE_MATRI"))});
  const QString titulo = QStringLiteral("Parte de Renovación");
  platform::report::Report r;
  kit::PrepararInforme(r, ctx, titulo, &fila, QRectF{60, 14, 90, 7});
  // Placed directly under the title, whose box starts at 14 and is 7 high, hence 21.
  r.PageHeader().AddExpression({60, 21, 130, 6}, [](const RowView& v) { return v.Text("S_EMPRE_MATRI"); });
  platform::report::Band& d = r.Detail();
  // The height matches the frame drawn below: sides at 0 and 190 running down to 30, and the
  // closing line at 30. Change them together.
  d.height = 30;
  d.AddExpression({0, 0, 95, 6}, [](const RowView& v) { return "MATRICULA: " + v.Text("S_MATRICULA"); }).Bold();
  d.AddExpression({95, 0, 95, 6}, [](const RowView& v) { return "CODIGO: " + v.Text("COD_UNIDAD"); }).Bold();
  d.AddExpression({0, 6, 190, 6}, [](const RowView& v) { return "MARCA Y MODELO: " + v.Text("MARCA_MODELO"); });
  d.AddLabel({0, 14, 190, 6}, QStringLiteral("Tareas pendientes")).Bold();
  d.AddDataText({0, 20, 60, 6}, "S_TIPO_CONTROL");
  d.AddDataText({60, 20, 30, 6}, "CADUCIDAD");
  d.AddDataText({90, 20, 40, 6}, "DIAS_FALTAN");
  d.AddDataText({130, 20, 60, 6}, "S_EMPRE_SERV");
  d.AddLine({0, 0, 0, 30});
  d.AddLine({190, 0, 190, 30});
  d.AddLine({0, 30, 190, 30});
  // The caption ends at 10, which leaves 30 of blank space for writing by hand.
  r.Summary().height = 40;
  r.Summary().AddLabel({0, 4, 190, 6}, QStringLiteral("Anotaciones:")).Bold();
  return r.Prepare();
}

std::optional<platform::report::PreparedReport> InformeNotasControles(const calc::CalcContext& ctx, int vehiculo,
                                                                      int tipo, const char* orden) {
  // The sort columns are joined into the query as text, since a parameter cannot stand for a
  // column name; orden must therefore be a valid column list. Codigo comes last to settle ties: a
  // null orden gives "Order By Fecha_Caduca, Codigo".
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbNotas from NotasControles", "Where Matricula = :m and Control = :t",
               std::string("Order By ") + (orden ? orden : "Fecha_Caduca") + ", Codigo"});
  q.Param("m").SetAsInteger(vehiculo);
  q.Param("t").SetAsInteger(tipo);
  engine::TEngineQuery& notas = q.Abrir();
  if (notas.IsEmpty()) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  platform::report::MemoryRows filas(
      {"COD_UNIDAD", "S_MATRICULA", "S_CONTROL", "FECHA_CADUCA", "NUEVA_FECHA", "MODIFICADO", "NOTAS"});
  for (notas.First(); !notas.Eof(); notas.Next()) {
    filas.AddRow({calc::Texto(notas.FieldByName("COD_UNIDAD")), calc::Texto(notas.FieldByName("S_MATRICULA")),
                  calc::Texto(notas.FieldByName("S_CONTROL")),
                  common::TextoFecha(calc::Fecha(notas.FieldByName("FECHA_CADUCA"))),
                  common::TextoFecha(calc::Fecha(notas.FieldByName("NUEVA_FECHA"))),
                  MomentoNota(notas.FieldByName("MODIFICADO")), calc::Texto(notas.FieldByName("NOTAS"))});
  }
  const QString titulo = QStringLiteral("Notas de Controles");
  platform::report::Report r;
  kit::PrepararInforme(r, ctx, titulo, &filas, QRectF{60, 14, 90, 7});
  platform::report::Band& cab = r.ColumnHeader();
  cab.height = 12;
  // The vehicle is named once in the column header, as the query holds the notes of a single one.
  cab.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Código: " + v.Text("COD_UNIDAD") + "   Matrícula: " + v.Text("S_MATRICULA");
  }).Bold();
  // The four arrays run in parallel, so entry i of each describes one column. Each start is the
  // previous start plus its width: 0+60=60, 60+35=95, 95+35=130, ending at 190. A new column needs
  // an entry in each array and a higher loop limit.
  const char* titulos[] = {"CONTROL", "CADUCA", "NUEVA FECHA", "MODIFICADO"};
  const char* campos[] = {"S_CONTROL", "FECHA_CADUCA", "NUEVA_FECHA", "MODIFICADO"};
  const double x[] = {0, 60, 95, 130}, ancho[] = {60, 35, 35, 60};
  for (int i = 0; i < 4; ++i) {
    cab.AddLabel({x[i], 6, ancho[i], 6}, titulos[i]).Bold();
    r.Detail().AddDataText({x[i], 0, ancho[i], 5}, campos[i]);
  }
  platform::report::Band& texto = r.Detail().Child();
  texto.AddExpression({0, 0, 190, 5}, [](const RowView& v) { return "Notas: " + v.Text("NOTAS"); }).word_wrap = true;
  // Returning false leaves the band out, so a note of nothing but blanks prints no "Notas:" line.
  texto.before_print = [](platform::report::Band&, const RowView& v) { return !v.Text("NOTAS").trimmed().isEmpty(); };
  return r.Prepare();
}

}  // namespace controles
