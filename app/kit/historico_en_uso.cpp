/*
 * Runs history moves, returns and deletions one record code at a time instead of as a single
 * batch. Paso collects the codes first, then gives each one to a fresh mover with a one-row
 * condition, so a lock costs only the record it holds. A held record is counted both in the
 * object's own total and in the thread's outermost TAvisoEnUso, whose destructor shows the
 * messages. A notice must therefore be opened before the THistoricoSalvoEnUso objects it is to
 * gather, as each of them carries a notice of its own.
 */
#include "app/kit/historico_en_uso.h"

#include <exception>
#include <vector>

#include "app/calc/bloqueo_otro_puesto.h"
#include "app/calc/calc_datos.h"
#include "app/kit/criterios_historico.h"
#include "app/shell/estado_programa.h"
#include "common/barra_progreso.h"
#include "common/mensajes.h"

namespace kit {

namespace {

// The outermost open notice of this thread, or nullptr when none is open. Nested notices leave it
// untouched.
thread_local TAvisoEnUso* g_aviso = nullptr;

// Reads every code into the vector before returning, so callers can move or delete rows of `tabla`
// while walking the result.
std::vector<int> Codigos(const calc::CalcContext& ctx, const std::string& tabla, const std::string& condicion,
                         const std::string& campo = "Codigo") {
  std::vector<int> codigos;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select " + campo + " Into Memory DbCodigosEnUso from " + tabla + " " + condicion});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(calc::Entero(q.Campo(campo)));
  return codigos;
}

}  // namespace

std::vector<int> VehiculosDelPaso(const calc::CalcContext& ctx, int seleccion, int vehiculo) {
  if (seleccion == 0 && vehiculo <= 0) return {};
  return Codigos(ctx, "Matriculas",
                 CondicionMatriculas(CriteriosInforme(ctx, seleccion == 0, vehiculo)).toStdString());
}

std::vector<int> VehiculosDelRetorno(const calc::CalcContext& ctx, int seleccion, int vehiculo) {
  if (seleccion == 0 && vehiculo <= 0) return {};
  // An empty condition, used for any selection other than 0, takes every row of HistoMatriculas.
  const std::string condicion =
      seleccion == 0 ? "Where Cod_Matri = " + std::to_string(vehiculo) : std::string();
  return Codigos(ctx, "HistoMatriculas", condicion, "Cod_Matri");
}

TPasoVehiculos PasarVehiculosAlHistorico(const calc::CalcContext& ctx, THistoricoSalvoEnUso& mover,
                                         int seleccion, int vehiculo,
                                         const std::function<std::string(int)>& condicion,
                                         const std::function<void()>& avanzar,
                                         std::set<std::string>& escritas) {
  TPasoVehiculos r;
  for (int v : VehiculosDelPaso(ctx, seleccion, vehiculo)) {
    if (v <= 0) continue;
    calc::CopiarRegistroMatri(ctx, v);
    // Noted before the records are moved, so the table is listed even if this vehicle has no
    // records or the move throws.
    escritas.insert("HistoMatriculas");
    r.Registros += mover.MoverAHistorico(condicion(v));
    ++r.Vehiculos;
    if (avanzar) avanzar();
  }
  return r;
}

QString TextoEnUso(TPasoHisto paso, int n) {
  if (n <= 0) return {};
  const char* que = paso == TPasoHisto::Eliminar ? "eliminar"
                    : paso == TPasoHisto::Pasar  ? "pasar al Histórico"
                                                 : "restaurar";
  return QString::number(n) + QStringLiteral(" registros no se han podido ") + QString::fromUtf8(que) +
         QStringLiteral(": están en uso en otro puesto.");
}

// Remembers how many exceptions were already in flight. The destructor compares against it: opened
// at 0 and closed at 1 means this run is being unwound, while opened and closed at 1 means the
// failure is older than the notice.
TAvisoEnUso::TAvisoEnUso() : exterior_(g_aviso), excepciones_(std::uncaught_exceptions()) {
  if (g_aviso == nullptr) g_aviso = this;
}

TAvisoEnUso::~TAvisoEnUso() {
  if (g_aviso != this) return;
  // Cleared before any message is shown, so a notice opened from then on becomes the outermost one
  // instead of counting into one that is closing.
  g_aviso = nullptr;
  // A run stopped by another failure reports that failure only.
  if (std::uncaught_exceptions() > excepciones_) return;
  for (TPasoHisto paso : {TPasoHisto::Eliminar, TPasoHisto::Pasar, TPasoHisto::Restaurar}) {
    if (EnUso(paso) == 0) continue;
    common::MostrarMensaje(QStringLiteral("Atención"), TextoEnUso(paso, EnUso(paso)),
                           common::TipoMensaje::Atencion);
  }
}

void TAvisoEnUso::Contar(TPasoHisto paso) {
  if (g_aviso != nullptr) ++g_aviso->cuentas_[static_cast<int>(paso)];
}

int THistoricoSalvoEnUso::MoverAHistorico(const std::string& condicion) {
  return Paso(TPasoHisto::Pasar, condicion);
}

int THistoricoSalvoEnUso::DevolverDeHistorico(const std::string& condicion) {
  return Paso(TPasoHisto::Restaurar, condicion);
}

int THistoricoSalvoEnUso::BorrarDeHistorico(const std::string& condicion) {
  return Paso(TPasoHisto::Eliminar, condicion);
}

int THistoricoSalvoEnUso::Paso(TPasoHisto paso, const std::string& condicion) {
  // Within the caller's transaction only a lone row's deletion can be
  // passed over without writing part of a record.
  const bool propia = !calc::BaseDatos(ctx_).InTransaction();
  // True when a held record may be skipped. With no transaction open on entry it holds for all
  // three steps; inside the caller's, only for deleting from a set with no child tables and no
  // `tras_borrar`.
  const bool aislado =
      propia || (paso == TPasoHisto::Eliminar && conjunto_.hijos.empty() && !conjunto_.tras_borrar);
  int hechos = 0;
  // Only a move to history selects from the live table; returning and deleting select from the
  // history table.
  const std::string& tabla = paso == TPasoHisto::Pasar ? conjunto_.tabla : conjunto_.histo;
  for (int codigo : Codigos(ctx_, tabla, condicion)) {
    calc::THistoryMover mover(ctx_, conjunto_);
    mover.TrasCopiar = TrasCopiar;
    const std::string uno = " Where Codigo = " + std::to_string(codigo);
    try {
      hechos += paso == TPasoHisto::Pasar       ? mover.MoverAHistorico(uno)
                : paso == TPasoHisto::Restaurar ? mover.DevolverDeHistorico(uno)
                                                : mover.BorrarDeHistorico(uno);
    } catch (const std::exception& e) {
      // Anything but a skippable lock leaves the loop with its original exception. Otherwise the
      // walk goes on: with codes 4, 7 and 9 and 7 held, 4 and 9 are still processed and `en_uso_`
      // rises by 1.
      if (!aislado || !calc::EsBloqueoDeOtroPuesto(e)) throw;
      ++en_uso_;
      TAvisoEnUso::Contar(paso);
    }
  }
  return hechos;
}

bool ConfirmarRetornoHisto(bool vacio) {
  const QString atencion = QStringLiteral("Atención");
  if (vacio) {
    common::MostrarMensaje(atencion, QStringLiteral("No hay datos en el Histórico para Restaurar"),
                           common::TipoMensaje::Atencion);
    return false;
  }
  return common::MostrarPregunta(atencion, common::MensajeRetornaHisto(), true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

bool AceptarRetornoHisto(const calc::CalcContext& ctx, bool vacio, const std::function<void()>& retornar) {
  if (!ConfirmarRetornoHisto(vacio)) return false;
  const common::TModoProgreso modo(common::ModoProgreso::Restaurando);
  const bool hecho = EjecutarHistorico(retornar, QStringLiteral("Error al restaurar los datos del Histórico."));
  // Set even when the run failed and `hecho` is false; only an empty history or a refused question
  // leaves it unchanged.
  ctx.estado->DialogoAceptado = true;
  return hecho;
}

}  // namespace kit
