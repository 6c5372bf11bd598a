/*
 * Runs the three history dialogs once the user accepts: moving records to history, bringing them
 * back and deleting them. Each Aceptar works as a chain of refusals, from the choice made through
 * rights and rows to work on down to the question, and reaches the database only at its end. The
 * work itself is a callback given to the kit's runner, which also gets the error text to show.
 * Results and counts stay in the dialog for the caller to read afterwards.
 */
#include "app/maintenance/historico_mantto_dialogos.h"

#include "app/calc/historico.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "common/barra_progreso.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace mantto {

namespace {

const QString kAtencion = QStringLiteral("Atención");
const QString kVaciaTitulo = QStringLiteral("Error al eliminar Histórico de Mantenimiento.");
const QString kVaciaTexto = QStringLiteral("La base de datos de Histórico de Mantenimiento está vacía.");

bool Preguntar(const QString& texto) {
  return common::MostrarPregunta(kAtencion, texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

// Create or modify; the message in the kind the dialog shows it.
bool CrearOModificar(const calc::CalcContext& ctx, common::TipoMensaje tipo) {
  return kit::ConDerecho(ctx, ctx.estado->fCrear() || ctx.estado->fModificar(), tipo);
}

}  // namespace

bool TPasaHistoManttoVehi::Aceptar(int vehiculoActual) {
  // No choice made: nothing to move (the window keeps Aceptar off then).
  if (!AceptarHabilitado()) return false;
  if (!CrearOModificar(ctx_, common::TipoMensaje::Atencion)) return false;
  if (!Preguntar(common::MensajePasaHistoMantto())) return false;
  const common::TModoProgreso modo(common::ModoProgreso::PasaHistorico);
  // Cleared before the run because the assignment in the callback happens only when the move
  // returns; after a throw, Resultado() is empty instead of showing the previous run.
  resultado_ = {};
  return kit::EjecutarHistorico(
      [&] { resultado_ = PasarDatosHistorico(ctx_, *Tipo, vehiculoActual, c_, Pasos); },
      QStringLiteral("Error al pasar los datos al Histórico."));
}

bool TRetornaHistoManttoVehi::Aceptar(int vehiculoHistorico, long long registrosPagina) {
  // No choice made: nothing to return (the window keeps Aceptar off then).
  if (!AceptarHabilitado()) return false;
  if (!CrearOModificar(ctx_, common::TipoMensaje::Informacion)) return false;
  // A machine's "Todos los Equipos" returns whatever the screen shows.
  return kit::AceptarRetornoHisto(ctx_, registrosPagina <= 0 && (!Tipo->Equipo || c_.Seleccion == 0), [&] {
    // Cleared inside the callback, so an Accept that never gets as far as the run keeps the
    // earlier result.
    resultado_ = {};
    resultado_ = RetornarDatosHistorico(ctx_, *Tipo, vehiculoHistorico, c_, Pasos);
  });
}

void TEliminaHistoManttoVehi::Mostrar() {
  TCriteriosDialogoHisto::Mostrar();
  empresa_ = 0;
}

void TEliminaHistoManttoVehi::ElegirEmpresa(int empresa) { empresa_ = empresa; }
void TEliminaHistoManttoVehi::QuitarEmpresa() { empresa_ = 0; }

// Answers false in every case, so a caller can return it directly and the dialog stays open.
bool TEliminaHistoManttoVehi::Vacia() const {
  common::MostrarMensaje(kVaciaTitulo, kVaciaTexto, common::TipoMensaje::Error);
  return false;
}

bool TEliminaHistoManttoVehi::Aceptar(int registroActual, int vehiculoHistorico, long long registrosPagina) {
  // Reset before any test, so Borrados() is 0 after a refusal and the loop over vehicles below can
  // add to it.
  borrados_ = 0;
  // Choice 3 removes the history vehicle itself. The question and the notice go in as callbacks,
  // and the answer is false whatever happens, so the dialog stays open.
  if (c_.Seleccion == 3) {
    const auto avisar = [](const QString& titulo, const QString& texto) {
      common::MostrarMensaje(titulo, texto, common::TipoMensaje::Atencion);
    };
    kit::EjecutarHistorico([&] { calc::BorrarMatriculaHisto(ctx_, vehiculoHistorico, Preguntar, avisar); },
                           QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
  if (c_.Seleccion < 0 || c_.Seleccion > 2) return false;
  if (!ctx_.estado->fEliminar()) {
    common::MostrarMensaje(kAtencion, common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Informacion);
    return false;
  }
  const QString texto = QStringLiteral("Error al ELIMINAR registro.");
  if (c_.Seleccion == 0) {
    // With a record at hand this choice answers true even when the user says no; Borrados() tells
    // whether something was deleted.
    if (registrosPagina <= 0 || registroActual <= 0) return Vacia();
    if (Preguntar(QStringLiteral("Desea eliminar el registro seleccionado?"))) {
      kit::EjecutarHistorico(
          [&] { borrados_ = BorrarHistoMantto(ctx_, " Where Codigo = " + std::to_string(registroActual)); },
          texto);
    }
    return true;
  }
  if (c_.Seleccion == 1) {
    // A vehicle code of 0 must stop here, because the condition built from it would take the
    // records of every vehicle.
    if (registrosPagina <= 0 || vehiculoHistorico <= 0) return Vacia();
    if (!Preguntar(QStringLiteral("¿Desea eliminar todos los registros asociados a la Matrícula seleccionada?"))) {
      return false;
    }
    const common::TModoProgreso modo(common::ModoProgreso::Borrando);
    return kit::EjecutarHistorico(
        [&] {
          borrados_ = BorrarHistoMantto(ctx_,
                                        CondicionMantenimientos(vehiculoHistorico, c_.Taller, c_.Desde, c_.Hasta).toStdString(),
                                        Avanzar);
        },
        texto);
  }
  // Looks at the whole table, without company, workshop or dates. Criteria that match nothing
  // therefore pass this test and end with 0 deleted.
  if (CodigosDe(ctx_, "HistoMantto", {}).empty()) return Vacia();
  if (!Preguntar(QStringLiteral("¿Desea eliminar todos los registros?"))) return false;
  const common::TModoProgreso modo(common::ModoProgreso::Borrando);
  const std::string vehiculos = empresa_ > 0 ? " Where Empresa = " + std::to_string(empresa_) : std::string();
  return kit::EjecutarHistorico(
      [&] {
        // Adds up vehicle by vehicle: if one call throws, borrados_ keeps the sum of the vehicles
        // finished before it.
        for (int v : CodigosDe(ctx_, "HistoMatriculas", vehiculos, "Cod_Matri")) {
          // A row without a vehicle code would select every vehicle's records.
          if (v > 0)
            borrados_ += BorrarHistoMantto(
                ctx_, CondicionMantenimientos(v, c_.Taller, c_.Desde, c_.Hasta).toStdString(), Avanzar);
        }
      },
      texto);
}

}  // namespace mantto
