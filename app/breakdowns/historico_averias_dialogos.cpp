/*
 * Runs the checks and questions that come before a breakdown history operation, then the operation
 * itself inside the kit's wrapper with its error text. The move and the return keep their result
 * for the caller, and the deletions keep a count. A right refused, an empty history, a negative
 * answer or a cancelled filter ends the call with false before any row is touched.
 */
#include "app/breakdowns/historico_averias_dialogos.h"

#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "common/barra_progreso.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace averias {

namespace {

const QString kAtencion = QStringLiteral("Atención");

bool Preguntar(const QString& texto) {
  return common::MostrarPregunta(kAtencion, texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

bool CrearOModificar(const calc::CalcContext& ctx) {
  // Either right is enough, as moving rows counts as creating or modifying.
  return kit::ConDerecho(ctx, ctx.estado->fCrear() || ctx.estado->fModificar());
}

bool Vacia() {
  common::MostrarMensaje(QStringLiteral("Error al eliminar Histórico de Averías."),
                         QStringLiteral("La base de datos de Histórico de Averías está vacía."),
                         common::TipoMensaje::Error);
  // The fixed false lets the callers show the message and leave in one statement.
  return false;
}

const QString kErrorBorrar = QStringLiteral("Error al ELIMINAR registro.");

}  // namespace

bool TPasaHistoAverVehi::Aceptar(int vehiculoActual) {
  if (!CrearOModificar(ctx_)) return false;
  const common::TModoProgreso modo(common::ModoProgreso::PasaHistorico);
  // Cleared before the question, so that a negative answer leaves zero counts and not those of an
  // earlier run.
  resultado_ = {};
  bool hecho = false;
  if (Preguntar(common::MensajePasaHistoAverias())) {
    hecho =
        kit::EjecutarHistorico([&] { resultado_ = PasarAveriasHistorico(ctx_, vehiculoActual, c_, Pasos); },
                               QStringLiteral("Error al pasar los datos al Histórico."));
  }
  ctx_.estado->DialogoAceptado = true;
  return hecho;
}

bool TRetornaHistoAverVehi::Aceptar(int vehiculoHistorico, long long registrosPagina) {
  if (!CrearOModificar(ctx_)) return false;
  // The page's row count matters only for the selected vehicle; with all vehicles chosen an empty
  // page does not stop the return.
  return kit::AceptarRetornoHisto(ctx_, c_.Seleccion == 0 && registrosPagina <= 0, [&] {
    // If the run throws, the assignment below does not happen, so clearing first keeps an earlier
    // run's counts from showing.
    resultado_ = {};
    resultado_ = RetornarAveriasHistorico(ctx_, vehiculoHistorico, c_, Pasos);
  });
}

bool TEliminaHistoAverias::PuedeBorrar() const { return kit::ConDerecho(ctx_, ctx_.estado->fEliminar()); }

bool TEliminaHistoAverias::EliminarUno(int registroActual, long long registrosPagina) {
  // Reset ahead of the checks, so Borrados() gives 0 after a refusal.
  borrados_ = 0;
  if (!PuedeBorrar()) return false;
  if (registrosPagina <= 0 || registroActual <= 0) return Vacia();
  if (!Preguntar(QStringLiteral("Desea eliminar el registro seleccionado?"))) return false;
  return kit::EjecutarHistorico(
      [&] {
        borrados_ = BorrarHistoAverias(ctx_, " Where Codigo = " + std::to_string(registroActual), Avanzar);
      },
      kErrorBorrar);
}

bool TEliminaHistoAverias::EliminarVehiculo(int vehiculoHistorico, long long registrosPagina,
                                            const std::function<bool(TCriteriosHisto&)>& filtrar) {
  borrados_ = 0;
  if (!PuedeBorrar()) return false;
  if (registrosPagina <= 0 || vehiculoHistorico <= 0) return Vacia();
  if (!Preguntar(QStringLiteral("Desea eliminar todos los registros asociados a la Matrícula seleccionada?"))) {
    return false;
  }
  TCriteriosHisto c;
  // A missing filter function is treated like a cancelled dialog, so nothing is deleted without
  // criteria having been accepted.
  if (!filtrar || !filtrar(c)) return false;
  const common::TModoProgreso modo(common::ModoProgreso::Borrando);
  return kit::EjecutarHistorico(
      [&] {
        borrados_ = BorrarHistoAverias(ctx_, CondicionHistoAverias(ctx_, vehiculoHistorico, c), Avanzar);
      },
      kErrorBorrar);
}

bool TEliminaHistoAverias::EliminarTodos(int empresa, const std::function<bool(TCriteriosHisto&)>& filtrar) {
  borrados_ = 0;
  if (!PuedeBorrar()) return false;
  calc::TConsulta hay(ctx_, calc::TBase::Principal, {"Select Codigo Into Memory DbHisto From HistoAverias"});
  // The whole history is tested here, whatever `empresa` says, before asking the question.
  if (hay.Abrir().IsEmpty()) return Vacia();
  if (!Preguntar(QStringLiteral("Desea eliminar todos los registros?"))) return false;
  TCriteriosHisto c;
  if (!filtrar || !filtrar(c)) return false;
  const common::TModoProgreso modo(common::ModoProgreso::Borrando);
  std::string vehiculos = "Select Cod_Matri Into Memory DbHistoMatri From HistoMatriculas";
  if (empresa > 0) vehiculos += " Where Empresa = " + std::to_string(empresa);
  return kit::EjecutarHistorico(
      [&] {
        std::vector<int> codigos;
        {
          // The codes are gathered first and the query ends with this block, so no cursor stays
          // open on the vehicles while their breakdowns are deleted.
          calc::TConsulta q(ctx_, calc::TBase::Principal, {vehiculos});
          for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(calc::Entero(q.Campo("Cod_Matri")));
        }
        for (int v : codigos) {
          // A row without a vehicle code would select every vehicle's breakdowns.
          if (v > 0) borrados_ += BorrarHistoAverias(ctx_, CondicionHistoAverias(ctx_, v, c), Avanzar);
        }
      },
      kErrorBorrar);
}

}  // namespace averias
