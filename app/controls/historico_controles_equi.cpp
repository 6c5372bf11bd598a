#include "app/controls/historico_controles_equi.h"

#include <vector>

#include "app/calc/bloqueo_otro_puesto.h"
#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/equipment/orden_histo_equipos.h"
#include "common/excepciones.h"
#include "engine/core/errors.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

const calc::TConjuntoHistorico& ConjuntoControlesEqui() {
  static const calc::TConjuntoHistorico conjunto{.nombre = "ControlesEqui",
                                                 .tabla = "DatosControlesEqui",
                                                 .histo = "HistoControlesEqui",
                                                 .clave_histo = "",
                                                 .hijos = {},
                                                 .maestro = calc::TMaestroHistorico::Equipo,
                                                 .campo_maestro = "COD_EQUIPO",
                                                 .referencias = {}};
  return conjunto;
}

// The archived notes of the machine and type, when no archived period of
// that pair is left.
void BorrarNotasHuerfanasEqui(const calc::CalcContext& ctx, int equipo, int tipo) {
  TConsulta quedan(ctx, TBase::Principal,
                   {"Select Codigo Into Memory DbHistoEqui from HistoControlesEqui", "Where Cod_Equipo = :e",
                    "and Cod_Control = :t"});
  quedan.Param("e").SetAsInteger(equipo);
  quedan.Param("t").SetAsInteger(tipo);
  if (!quedan.Abrir().IsEmpty()) return;
  TConsulta notas(ctx, TBase::Principal,
                  {"Delete from HistoNotasConEqui", "Where Cod_Equipo = :e", "and Cod_Control = :t"});
  notas.Param("e").SetAsInteger(equipo);
  notas.Param("t").SetAsInteger(tipo);
  notas.Ejecutar();
}

// True when another workstation holds the period's row: its record lock is
// tried and given back at once.
bool EnUsoEnOtroPuesto(calc::TTabla& tabla, int codigo) {
  if (!tabla->Locate("CODIGO", engine::TValue(codigo))) return false;
  try {
    tabla->Edit();
  } catch (const engine::EEngineError& e) {
    if (calc::EsBloqueoDeOtroPuesto(e.ErrorCode())) return true;
    throw;
  }
  tabla->Cancel();
  return false;
}

// One period and, when it was its pair's last, the pair's notes; one unit
// of work. False when the period is gone.
bool BorrarUno(const calc::CalcContext& ctx, int codigo, const std::function<void(std::string_view)>& tras_paso) {
  calc::TUnidadTrabajo uow(ctx);
  TConsulta fila(ctx, TBase::Principal,
                 {"Select Cod_Equipo, Cod_Control Into Memory DbHistoEqui from HistoControlesEqui", "Where Codigo = :c"});
  fila.Param("c").SetAsInteger(codigo);
  if (fila.Abrir().IsEmpty()) return false;
  const int equipo = calc::Entero(fila.Campo("COD_EQUIPO"));
  const int tipo = calc::Entero(fila.Campo("COD_CONTROL"));
  calc::THistoryMover(ctx, ConjuntoControlesEqui()).BorrarDeHistorico(" Where Codigo = " + std::to_string(codigo));
  if (tras_paso) tras_paso("borrado");
  BorrarNotasHuerfanasEqui(ctx, equipo, tipo);
  uow.Confirmar();
  return true;
}

}  // namespace

kit::TOrdenColumnas OrdenMaquinasHistoControlesEqui() {
  return kit::TOrdenColumnas(kSeccionOrdenHistoControlesEqui, QStringLiteral("IndiceEquipo"),
                             equipos::kOrdenesHistoEquipos);
}

kit::TOrdenColumnas OrdenPeriodosHistoControlesEqui() {
  return kit::TOrdenColumnas(kSeccionOrdenHistoControlesEqui, QStringLiteral("IndiceControl"),
                             kOrdenesHistoControlesEqui);
}

std::unique_ptr<calc::TConsulta> ConsultaMaquinasHistoControlesEqui(const calc::CalcContext& ctx,
                                                                    const std::string& condicion,
                                                                    const QString& indice) {
  const std::string orden =
      indice.isEmpty() ? std::string("Matri_Equi, Codigo") : kit::OrdenarPor(equipos::kOrdenesHistoEquipos, indice);
  const std::string sql = "Select * Into Memory DbHistoEqui from HistoEquipos " + condicion + " Order By " + orden;
  return std::make_unique<calc::TConsulta>(ctx, calc::TBase::Principal, std::initializer_list<std::string_view>{sql});
}

kit::TOrdenColumnas OrdenNotasHistoControlesEqui() {
  return kit::TOrdenColumnas(QStringLiteral("HistoNotasControlesEqui"), QStringLiteral("Indice"),
                             kOrdenesHistoNotasConEqui);
}

std::unique_ptr<calc::TConsulta> ConsultaNotasHistoControlesEqui(const calc::CalcContext& ctx, int equipo,
                                                                 const QString& indice) {
  const std::string orden = indice.isEmpty() ? std::string("Nueva_Fecha, Codigo")
                                             : kit::OrdenarPor(kOrdenesHistoNotasConEqui, indice);
  const std::string ordenar = "Order By " + orden;
  auto q = std::make_unique<calc::TConsulta>(
      ctx, calc::TBase::Principal,
      std::initializer_list<std::string_view>{"Select * Into Memory DbHistoNotasEqui from HistoNotasConEqui",
                                              "Where Cod_Equipo = :e", ordenar});
  q->Param("e").SetAsInteger(equipo);
  return q;
}

std::unique_ptr<calc::TConsulta> ConsultaPeriodosHistoControlesEqui(const calc::CalcContext& ctx, int equipo,
                                                                    const TFiltroHistoControlesEqui& filtro,
                                                                    const QString& indice) {
  const std::string orden = indice.isEmpty() ? std::string("S_Control, Renovacion, Codigo")
                                             : kit::OrdenarPor(kOrdenesHistoControlesEqui, indice);
  const std::string sql = "Select * Into Memory DbHistoControl from HistoControlesEqui" +
                          CondicionFiltroHistoControlesEqui(equipo, filtro) + " Order By " + orden;
  return std::make_unique<calc::TConsulta>(ctx, calc::TBase::Principal, std::initializer_list<std::string_view>{sql});
}

std::string CondicionHistoControlesEqui(int equipo, int tipo, const QDate& desde, const QDate& hasta) {
  std::string donde;
  const auto anadir = [&](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  if (equipo > 0) anadir("Cod_Equipo = " + std::to_string(equipo));
  if (tipo > 0) anadir("Cod_Control = " + std::to_string(tipo));
  if (desde.isValid()) anadir("Renovacion >= '" + common::FechaSql(desde).toStdString() + "'");
  if (hasta.isValid()) anadir("Renovacion <= '" + common::FechaSql(hasta).toStdString() + "'");
  return donde;
}

bool BorrarHistoControlEqui(const calc::CalcContext& ctx, int codigo,
                            const std::function<void(std::string_view)>& tras_paso) {
  try {
    return BorrarUno(ctx, codigo, tras_paso);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), "Error al ELIMINAR registro.");
    return false;
  }
}

TBorradoHistoEqui BorrarHistoControlesEqui(const calc::CalcContext& ctx, int equipo, int tipo, const QDate& desde,
                                           const QDate& hasta,
                                           const std::function<void(std::string_view)>& tras_paso) {
  TFiltroHistoControlesEqui filtro;
  filtro.Tipo = tipo;
  filtro.Desde = desde;
  filtro.Hasta = hasta;
  return BorrarHistoControlesEqui(ctx, equipo, filtro, tras_paso);
}

TBorradoHistoEqui BorrarHistoControlesEqui(const calc::CalcContext& ctx, int equipo,
                                           const TFiltroHistoControlesEqui& filtro,
                                           const std::function<void(std::string_view)>& tras_paso,
                                           kit::IProgreso* progreso) {
  std::vector<int> codigos;
  {
    TConsulta q(ctx, TBase::Principal,
                {"Select Codigo Into Memory DbHistoEqui from HistoControlesEqui" +
                 CondicionFiltroHistoControlesEqui(equipo, filtro)});
    engine::TEngineQuery& r = q.Abrir();
    for (r.First(); !r.Eof(); r.Next()) codigos.push_back(calc::Entero(r.FieldByName("CODIGO")));
  }
  TBorradoHistoEqui resultado;
  try {
    kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Borrando);
    calc::TUnidadTrabajo uow(ctx);
    calc::TTabla tabla(ctx, TBase::Principal, "HistoControlesEqui");
    for (int codigo : codigos) {
      if (EnUsoEnOtroPuesto(tabla, codigo)) {
        ++resultado.fallidos;
      } else if (BorrarUno(ctx, codigo, tras_paso)) {
        ++resultado.borrados;
      }
      fase.Avanzar();
    }
    uow.Confirmar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    return TBorradoHistoEqui{0, 0, true};
  }
  if (resultado.fallidos > 0) {
    common::MostrarMensaje(QStringLiteral("Atención"),
                           QString::number(resultado.fallidos) +
                               QStringLiteral(" registros no se han podido eliminar: están en uso en otro puesto."),
                           common::TipoMensaje::Atencion);
  }
  return resultado;
}

}  // namespace controles
