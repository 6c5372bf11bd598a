/*
 * Reads and deletes archived vehicles and their replaced tool lines with SQL built from one set of
 * criteria, and stages rows for a printed list. The vehicle list and the search share
 * ConsultaVehiculos, so a row number means the same row in both. The lines, their total and the
 * delete of all lines share CondicionLineas, so they agree on which lines count.
 * PrepararListaHistoDotacion must run before SumasListaDotacion, which adds up whatever the local
 * ListaDotacion holds.
 */
#include "app/vehicles/histo_dotacion.h"

#include <algorithm>
#include <cmath>

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"
#include "app/lists/filtros_listas.h"
#include "app/vehicles/dotacion.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/ini_file.h"

namespace vehicles {
namespace {

using calc::TBase;
using calc::TConsulta;

const QString kSeccionHisto = QStringLiteral("HistoDotacion");

// Turns the tool code of the criteria into the name the lines are matched by. Zero or a negative
// code gives an empty name, meaning no tool criterion; a missing tool must give a non-empty text,
// or it would read as no criterion too.
QString NombreHerramienta(const calc::CalcContext& ctx, int codigo) {
  if (codigo <= 0) return {};
  TConsulta q(ctx, TBase::Principal, {"Select Herramienta Into Memory DbHerra from Herramientas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // A tool no longer in the catalogue matches nothing.
  return q.q().IsEmpty() ? QStringLiteral("\x01") : calc::Texto(q.Campo("HERRAMIENTA"));
}

// The lines shown: the archived vehicle's (0 counts) within the criteria.
TCondicionDotacion CondicionLineas(const calc::CalcContext& ctx, int cod_matri, const TCriteriosHistoDotacion& c) {
  return CondicionLineasDotacion(cod_matri, 0, 0, NombreHerramienta(ctx, c.herramienta), c.desde, c.hasta);
}

// The index name only selects a fixed column list and never enters the SQL itself, so an empty or
// unknown name falls back to Codigo. Codigo also breaks ties, which keeps lines with the same tool
// or date in a steady order between queries.
const char* OrdenLineas(const std::string& indice) {
  if (indice == "Orden_Herra") return "S_Herramienta, Codigo";
  if (indice == "Orden_FechaA") return "Fecha_Alta, Codigo";
  if (indice == "Orden_FechaB") return "Fecha_Baja, Codigo";
  return "Codigo";
}

const char* OrdenVehiculos(const std::string& indice) {
  if (indice == "Orden_Matri") return "Matricula";
  if (indice == "Orden_CodUnidad") return "Cod_Unidad";
  if (indice == "Orden_TipoVehi") return "S_TipoVehi, Matricula";
  if (indice == "Orden_Empre_Matri") return "S_Empresa, Matricula";
  return "Codigo";
}

// The archived vehicles the list shows, in its order: of the company
// criterion, in the state of the vehicle list's saved filter.
void ConsultaVehiculos(TConsulta& q, const calc::CalcContext& ctx, const TCriteriosHistoDotacion& c,
                       const std::string& indice) {
  // Gains a term for each criterion that is set. The state comes from the program's shared state,
  // not from `c`, so the same criteria can list other vehicles once that filter changes.
  std::string condicion;
  if (c.empresa > 0) AnadirTermino(condicion, "Empresa = " + std::to_string(c.empresa));
  const QString estado = app::lists::CondicionEstadoVehi(ctx.estado->FiltroVehiculos.Estado);
  if (!estado.isEmpty()) AnadirTermino(condicion, estado.toStdString());
  q.Linea("Select * Into Memory DbHistoMatri from HistoMatriculas" + condicion);
  q.Linea(std::string("Order By ") + OrdenVehiculos(indice));
}

}  // namespace

const TClavesTamano& ClavesTamanoHistoDotacion() {
  static const TClavesTamano claves{kSeccionHisto, QStringLiteral("FormAncho"), QStringLiteral("FormAlto"), 800, 600};
  return claves;
}

TCriteriosHistoDotacion LeerCriteriosHistoDotacion(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TCriteriosHistoDotacion c;
  c.empresa = ini.ReadInteger(kSeccionHisto, "Empresa", 0);
  c.herramienta = ini.ReadInteger(kSeccionHisto, "Herramienta", 0);
  c.desde = LeerFechaIni(config_ini, kSeccionHisto, "FechaDel");
  c.hasta = LeerFechaIni(config_ini, kSeccionHisto, "FechaAl");
  return c;
}

// The keys must match those LeerCriteriosHistoDotacion reads. The file is opened with deferred
// writing, so UpdateFile has to come after all four values.
void GuardarCriteriosHistoDotacion(const QString& config_ini, const TCriteriosHistoDotacion& c) {
  platform::TIniFile ini(config_ini, platform::TIniFile::WriteMode::Deferred);
  ini.WriteString(kSeccionHisto, "Empresa", QString::number(c.empresa));
  ini.WriteString(kSeccionHisto, "Herramienta", QString::number(c.herramienta));
  ini.WriteDate(kSeccionHisto, "FechaDel", c.desde);
  ini.WriteDate(kSeccionHisto, "FechaAl", c.hasta);
  ini.UpdateFile();
}

// Runs the list's own query again and moves to the current row first, so `buscar` starts from
// where the user stands. The result is -1 both for an empty list and for no match.
int BuscarVehiculoHistorico(const calc::CalcContext& ctx, const TCriteriosHistoDotacion& c, const std::string& indice,
                            int actual, const std::function<bool(engine::TDataSet&)>& buscar) {
  TConsulta q(ctx, TBase::Principal);
  ConsultaVehiculos(q, ctx, c, indice);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return -1;
  // The caller's rows are 0-based and RecNo is 1-based. The clamp keeps an outdated row inside the
  // result: with 5 rows, 7 becomes 4 and then RecNo 5. An empty result has to leave earlier, as
  // the upper bound would be -1, below the lower one, which std::clamp does not allow.
  r.SetRecNo(std::clamp<std::int64_t>(actual, 0, r.RecordCount() - 1) + 1);
  if (!buscar(r)) return -1;
  return static_cast<int>(r.RecNo() - 1);
}

std::vector<TVehiculoHistorico> VehiculosHistoDotacion(const calc::CalcContext& ctx, const TCriteriosHistoDotacion& c,
                                                       const std::string& indice) {
  TConsulta q(ctx, TBase::Principal);
  ConsultaVehiculos(q, ctx, c, indice);
  engine::TEngineQuery& r = q.Abrir();
  std::vector<TVehiculoHistorico> vehiculos;
  for (r.First(); !r.Eof(); r.Next()) {
    vehiculos.push_back({calc::Entero(r.FieldByName("COD_MATRI")), calc::Entero(r.FieldByName("EMPRESA")),
                         calc::Texto(r.FieldByName("MATRICULA")), calc::Texto(r.FieldByName("COD_UNIDAD")),
                         calc::Texto(r.FieldByName("S_TIPOVEHI")), calc::Texto(r.FieldByName("S_EMPRESA"))});
  }
  return vehiculos;
}

std::vector<TFilaHistoDotacion> FilasHistoDotacion(const calc::CalcContext& ctx, int cod_matri,
                                                   const TCriteriosHistoDotacion& c, const std::string& indice) {
  const TCondicionDotacion condicion = CondicionLineas(ctx, cod_matri, c);
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbHistoDot from HistoDotacion" + condicion.texto,
               std::string("Order By ") + OrdenLineas(indice)});
  // The condition is only text until its values are bound, so this has to come before Abrir.
  condicion.Parametros(q);
  engine::TEngineQuery& r = q.Abrir();
  std::vector<TFilaHistoDotacion> filas;
  for (r.First(); !r.Eof(); r.Next()) {
    TFilaHistoDotacion f;
    f.codigo = calc::Entero(r.FieldByName("CODIGO"));
    f.herramienta = calc::Texto(r.FieldByName("S_HERRAMIENTA"));
    f.matricula = calc::Texto(r.FieldByName("S_MATRICULA"));
    f.motivo = calc::Texto(r.FieldByName("MOTIVO_BAJA"));
    f.notas = calc::Texto(r.FieldByName("NOTAS"));
    f.fecha_alta = calc::Fecha(r.FieldByName("FECHA_ALTA"));
    f.fecha_baja = calc::Fecha(r.FieldByName("FECHA_BAJA"));
    f.cantidad = calc::Numero(r.FieldByName("CANTIDAD"));
    f.precio = calc::Numero(r.FieldByName("PRECIO"));
    f.importe = calc::Numero(r.FieldByName("IMPORTE"));
    if (f.fecha_baja.isValid()) f.duracion = common::TextoDuracion(f.fecha_baja, f.fecha_alta);
    filas.push_back(f);
  }
  return filas;
}

QString TextoImporteTotal(const calc::CalcContext& ctx, int cod_matri, const TCriteriosHistoDotacion& c) {
  const TCondicionDotacion condicion = CondicionLineas(ctx, cod_matri, c);
  TConsulta q(ctx, TBase::Principal,
              {"Select SUM(Importe) as Total", "Into Memory BdTabla", "From HistoDotacion " + condicion.texto});
  condicion.Parametros(q);
  q.Abrir();
  // SUM over no lines still gives one row holding a null, so the null test is what detects an
  // empty list. A sum of zero is not null and still gets its text.
  if (q.q().IsEmpty() || q.Campo("Total").IsNull()) return {};
  return "Importe total: " + common::FormatearImporte(calc::Numero(q.Campo("Total"))) + " ";
}

// Amounts are shown as stored in the line, while the two percentages are looked up at this moment
// from its discount and tax type codes, so they can differ from the rates behind the stored
// amounts.
std::vector<std::pair<QString, QString>> DatosLineaHistoDotacion(const calc::CalcContext& ctx, int linea) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbLinea from HistoDotacion", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea);
  q.Abrir();
  if (q.q().IsEmpty()) return {};
  const auto texto = [&q](const char* campo) { return calc::Texto(q.Campo(campo)); };
  const auto importe = [&q](const char* campo) { return common::FormatearImporte(calc::Numero(q.Campo(campo))); };
  // A null stock flag shows as NO; the null test goes first so that AsBoolean is read only from a
  // set value.
  const engine::TField& alma = q.Campo("DESCONT_ALMA");
  return {{"Fecha", common::TextoFecha(calc::Fecha(q.Campo("FECHA_ALTA")))},
          {"Referencia artículo", texto("REFERENCIA")},
          {"Artículo", texto("S_HERRAMIENTA")},
          {"Cantidad", importe("CANTIDAD")},
          {"Precio", importe("PRECIO")},
          {"Importe", importe("IMPORTE")},
          {"% Dcto", common::FormatearImporte(app::shell::Real(
                         calc::PorcentajeDescuento(ctx, calc::Entero(q.Campo("TIPO_DESCUENTO")))))},
          {"Descuento", importe("DESCUENTO")},
          {"Base Imponible", importe("BASE_IMPONIBLE")},
          {"% Aplicado", common::FormatearImporte(app::shell::Real(
                             calc::PorcentajeImpuesto(ctx, calc::Entero(q.Campo("TIPO_IMPUESTO")))))},
          {"Impuestos", importe("IMPUESTOS")},
          {"Total", importe("TOTAL")},
          {"Familia", texto("S_GRUPOREPU")},
          {"Tipo", texto("TIPO")},
          {"Medida", texto("MEDIDA")},
          {"Proveedor", texto("S_PROVEEDOR")},
          {" Descontar de Almacén ", !alma.IsNull() && alma.AsBoolean() ? "SI" : "NO"},
          {"Cod. de Barras", texto("COD_BARRAS")},
          {"Motivo de la sustitución", texto("MOTIVO_BAJA")},
          {"Notas", texto("NOTAS")}};
}

// Reads the line before asking, so the question shows its stored data. A line already gone and a
// refused question both return 0.
int EliminarRegistroHistoDotacion(const calc::CalcContext& ctx, int linea) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbLinea from HistoDotacion", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea);
  q.Abrir();
  if (q.q().IsEmpty()) {
    common::MostrarMensaje("Error al eliminar registro.", "La base de datos Histórico de Dotación está vacía.",
                           common::TipoMensaje::Error);
    return 0;
  }
  const QDate baja = calc::Fecha(q.Campo("FECHA_BAJA"));
  const QString pregunta = "Herramienta: " + calc::Texto(q.Campo("S_HERRAMIENTA")) + "\rMatricula: " +
                           calc::Texto(q.Campo("S_MATRICULA")) + "\rMotivo:  " + calc::Texto(q.Campo("MOTIVO_BAJA")) +
                           "\rFecha Baja: " + (baja.isValid() ? baja.toString("dd/MM/yyyy") : QString());
  if (!common::MostrarPregunta("Eliminar registro", pregunta, true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion)) {
    return 0;
  }
  TConsulta del(ctx, TBase::Principal, {"Delete from HistoDotacion", "Where Codigo = :c"});
  del.Param("c").SetAsInteger(linea);
  return static_cast<int>(del.Ejecutar());
}

// The rows are read only to learn whether there is anything to delete, so their order is left
// empty. The delete is bound to the arguments, not to the screen, so the caller must pass the
// vehicle and criteria the list was filled with.
int EliminarTodosHistoDotacion(const calc::CalcContext& ctx, int cod_matri, const TCriteriosHistoDotacion& c) {
  if (FilasHistoDotacion(ctx, cod_matri, c, {}).empty()) {
    common::MostrarMensaje("Error al eliminar registro.", "La base de datos Histórico de Dotación está vacía.",
                           common::TipoMensaje::Error);
    return 0;
  }
  if (!common::MostrarPregunta("Atención", "¿Desea eliminar todos los registros?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return 0;
  }
  const TCondicionDotacion condicion = CondicionLineas(ctx, cod_matri, c);
  TConsulta del(ctx, TBase::Principal, {"Delete from HistoDotacion " + condicion.texto});
  condicion.Parametros(del);
  return static_cast<int>(del.Ejecutar());
}

// Stages one row per tool line, so a vehicle without lines leaves none. The tool criterion is not
// applied here, and the printed list can therefore hold more lines than the screen.
int PrepararListaHistoDotacion(const calc::CalcContext& ctx, const TVehiculoHistorico& sel, bool todos,
                               const TCriteriosHistoDotacion& c) {
  // Emptied before anything else, since rows left from an earlier list would be printed and summed
  // with the new ones.
  TConsulta(ctx, TBase::Local, {"Delete from ListaDotacion"}).Ejecutar();
  std::string condicion;
  if (!todos) AnadirTermino(condicion, "Cod_Matri = " + std::to_string(sel.cod_matri));
  if (sel.empresa > 0) AnadirTermino(condicion, "Empresa = " + std::to_string(sel.empresa));
  TConsulta vehiculos(ctx, TBase::Principal, {"Select * Into Memory BdHistoVehi from HistoMatriculas" + condicion});
  engine::TEngineQuery& v = vehiculos.Abrir();
  calc::TTabla lista(ctx, TBase::Local, "ListaDotacion");
  int filas = 0;
  for (v.First(); !v.Eof(); v.Next()) {
    const TCondicionDotacion lineas =
        CondicionLineasDotacion(calc::Entero(v.FieldByName("COD_MATRI")), 0, 0, {}, c.desde, c.hasta);
    TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbHistoDot from HistoDotacion" + lineas.texto});
    engine::TEngineQuery& r = q.Abrir();
    for (r.First(); !r.Eof(); r.Next(), ++filas) {
      lista->Append();
      for (const char* campo : {"S_EMPRESA", "COD_UNIDAD", "S_MARCA", "S_MODELO", "S_TIPOVEHI"}) {
        lista.Campo(campo).Assign(v.FieldByName(campo));
      }
      lista.Campo("S_MATRICULA").Assign(v.FieldByName("MATRICULA"));
      // In ListaDotacion MATRICULA holds the vehicle's code and S_MATRICULA the plate, while in
      // HistoMatriculas MATRICULA is the plate itself.
      lista.Campo("MATRICULA").SetAsInteger(calc::Entero(v.FieldByName("COD_MATRI")));
      for (const char* campo : {"FECHA_ALTA", "FECHA_BAJA", "S_HERRAMIENTA", "MOTIVO_BAJA", "NOTAS", "PRECIO",
                                "TIPO", "MEDIDA", "REFERENCIA", "IMPORTE", "TOTAL", "HERRAMIENTA"}) {
        if (!r.FieldByName(campo).IsNull()) lista.Campo(campo).Assign(r.FieldByName(campo));
      }
      // The quantity is staged as a whole number, with halves rounded away from zero: 2.4 gives 2
      // and 2.5 gives 3.
      lista.Campo("CANTIDAD_BAJA").SetAsInteger(static_cast<int>(std::lround(calc::Numero(r.FieldByName("CANTIDAD")))));
      lista.Campo("LISTA_HISTO").SetAsBoolean(true);
      lista->Post();
    }
  }
  return filas;
}

// Joins a grouping prefix and a line order: Orden_FechaB with a company gives Empre_FechaB, and an
// empty or unknown order without one gives Matri_Herra.
std::string IndiceInformeHistoDotacion(const std::string& indice, bool con_empresa) {
  const std::string prefijo = con_empresa ? "Empre_" : "Matri_";
  if (indice == "Orden_FechaA") return prefijo + "FechaA";
  if (indice == "Orden_FechaB") return prefijo + "FechaB";
  return prefijo + "Herra";
}

TSumasHistoDotacion SumasListaDotacion(const calc::CalcContext& ctx) {
  TConsulta q(ctx, TBase::Local, {"Select * Into Memory DbLista from ListaDotacion"});
  engine::TEngineQuery& r = q.Abrir();
  TSumasHistoDotacion s;
  for (r.First(); !r.Eof(); r.Next()) {
    const double importe = calc::Numero(r.FieldByName("IMPORTE"));
    const QString empresa = calc::Texto(r.FieldByName("S_EMPRESA"));
    s.empresa[empresa] += importe;
    // The key pairs company and plate, so the same plate under two companies keeps two sums. A new
    // key starts at 0. With 10 and 5 on one plate and 7 on another of the same company, the plates
    // get 15 and 7, the company 22.
    s.vehiculo[{empresa, calc::Texto(r.FieldByName("S_MATRICULA"))}] += importe;
    s.total += importe;
  }
  return s;
}

}  // namespace vehicles
