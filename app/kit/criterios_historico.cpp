/*
 * Keeps a history dialog's criteria in c_ and turns them, or a saved vehicle filter, into query
 * text. Date text passes through two layers: TextoFechaCriterio parses and throws, FechaCriterio
 * catches, shows the message and gives a null date. VehiculosHistorico joins a filter condition
 * and a saved order into one statement, while CriteriosInforme copies the filter from the shared
 * state for CondicionMatriculas to word as a condition.
 */
#include "app/kit/criterios_historico.h"

#include <optional>
#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace kit {

// A fresh value also puts Seleccion back to -1 and empties Otros, so Accept stays disabled until
// an item is chosen again.
void TCriteriosDialogoHisto::Mostrar() { c_ = {}; }
void TCriteriosDialogoHisto::ElegirTaller(int taller) { c_.Taller = taller; }
void TCriteriosDialogoHisto::QuitarTaller() { c_.Taller = 0; }
// Runs on each text change, so blanking one character of a full date stores a null date and
// disables its remove button at once.
void TCriteriosDialogoHisto::CambiarDesde(const QString& texto) { c_.Desde = FechaCriterio(texto); }
void TCriteriosDialogoHisto::CambiarHasta(const QString& texto) { c_.Hasta = FechaCriterio(texto); }
void TCriteriosDialogoHisto::QuitarDesde() { c_.Desde = {}; }
void TCriteriosDialogoHisto::QuitarHasta() { c_.Hasta = {}; }
void TCriteriosDialogoHisto::ElegirSeleccion(int item) { c_.Seleccion = item; }

bool TextoFechaCriterio(const QString& texto, QDate& fecha) {
  // "01/02/2024" is complete; "01/02/20__" has blanks and "1/2/2024" has eight characters, so both
  // give a null date without a message.
  const bool completo = texto.size() == 10 && !texto.contains(QLatin1Char(' ')) && !texto.contains(QLatin1Char('_'));
  if (!completo) {
    fecha = QDate();
    return false;
  }
  const std::optional<QDate> leida = common::LeerTextoFecha(texto);
  if (!leida) throw std::invalid_argument(("'" + texto + "' no es una fecha válida").toStdString());
  fecha = *leida;
  return true;
}

QDate FechaCriterio(const QString& texto) {
  QDate fecha;
  try {
    TextoFechaCriterio(texto, fecha);
  } catch (const std::invalid_argument&) {
    // The refused text replaces the earlier criterion with a null date; the previous date is not
    // kept.
    common::MostrarMensaje(QString(), common::MensajeFechaIncorrecta(texto), common::TipoMensaje::Error);
    return {};
  }
  return fecha;
}

app::shell::TFiltroVehiculos LeerFiltroHistoVehiculos(const QString& rutaIni) {
  return app::shell::LeerFiltroVehiculos(rutaIni, QStringLiteral("HistoMatriculas"));
}

namespace {

// The two rows with an empty first text have no column title to click; they serve a saved order
// that names them.
constexpr TOrdenColumna kOrdenesHistoMatri[] = {{"MATRICULA", "Orden_Matri", "Matricula"},
                                                {"COD_UNIDAD", "Orden_CodUnidad", "Cod_Unidad"},
                                                {"S_TIPOVEHI", "Orden_TipoVehi", "S_TipoVehi, Matricula"},
                                                {"S_EMPRESA", "Orden_Empre_Matri", "S_Empresa, Matricula"},
                                                {"", "Orden_Empre", "S_Empresa, Cod_Unidad"},
                                                {"", "Empre_Tipo", "S_Empresa, S_TipoVehi"}};

}  // namespace

std::span<const TOrdenColumna> OrdenesHistoMatri() { return kOrdenesHistoMatri; }

std::string OrdenarHistoMatri(const QString& indiceMatri) {
  for (const TOrdenColumna& o : kOrdenesHistoMatri) {
    // The name is looked up here first, so an empty or unknown order falls through to the plate
    // instead of reaching OrdenarPor.
    if (indiceMatri == QLatin1String(o.indice)) return OrdenarPor(kOrdenesHistoMatri, indiceMatri);
  }
  return "Matricula";
}

std::vector<TVehiculoHisto> VehiculosHistorico(const calc::CalcContext& ctx, const app::shell::TFiltroVehiculos& filtro,
                                               const QString& indiceMatri) {
  const QString condicion = app::lists::FiltroMatriculas(filtro);
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbHistoMatriLista from HistoMatriculas"});
  // Without a condition the Where line is left out, since a bare "Where" before "Order By" would
  // not be valid SQL.
  if (!condicion.isEmpty()) q.Linea("Where " + calc::Ansi(condicion));
  q.Linea("Order By " + OrdenarHistoMatri(indiceMatri));
  std::vector<TVehiculoHisto> vehiculos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    vehiculos.push_back({calc::Entero(q.Campo("COD_MATRI")), calc::Texto(q.Campo("MATRICULA")),
                         calc::Texto(q.Campo("COD_UNIDAD")), calc::Texto(q.Campo("S_TIPOVEHI")),
                         calc::Texto(q.Campo("S_EMPRESA"))});
  }
  return vehiculos;
}

app::lists::TCriteriosVehiculos CriteriosInforme(const calc::CalcContext& ctx, bool soloUno, int vehiculo) {
  // The filter is read from the shared state at the time of the call; later changes to it do not
  // reach the returned copy.
  const app::shell::TFiltroVehiculos& f = ctx.estado->FiltroVehiculos;
  app::lists::TCriteriosVehiculos c;
  c.SoloUno = soloUno;
  c.Vehiculo = vehiculo;
  c.Empresa = f.Empresa;
  c.Tipo = f.Tipo;
  c.Marca = f.Marca;
  c.Modelo = f.Modelo;
  c.Localizacion = f.Localizacion;
  c.Estado = f.Estado;
  c.FechaMatricula = f.FechaMatriculaDesde;
  c.FechaAlta = f.FechaAltaDesde;
  return c;
}

QString CondicionMatriculas(const app::lists::TCriteriosVehiculos& c, const QString& campoCodigo) {
  using F = app::lists::TTextoFiltro;
  auto q = [](const char* texto) { return QString::fromUtf8(texto); };
  F t(F::TUnion::Where);
  // The single vehicle's clause is added to the filter's other clauses, it does not replace them.
  if (c.SoloUno) t.Clave(campoCodigo + " = ", c.Vehiculo);
  const QString estado = app::lists::CondicionEstadoVehi(c.Estado);
  if (!estado.isEmpty()) t.Condicion(estado);
  t.Clave(q("Empresa = "), c.Empresa)
      .Clave(q("Tipo_Vehi = "), c.Tipo)
      .Clave(q("Marca = "), c.Marca)
      .Clave(q("Modelo = "), c.Modelo)
      .Clave(q("Localizacion = "), c.Localizacion)
      .Desde(q("Fecha_Matricula"), c.FechaMatricula)
      .Desde(q("Fecha_Alta"), c.FechaAlta);
  return t.Resultado();
}

}  // namespace kit
