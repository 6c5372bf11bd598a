/*
 * Moves one HorasTrab row between the database and Datos, and carries a change on to the vehicle's
 * other readings. Mostrar fills Datos, the caller edits it, and Aceptar writes whatever Datos then
 * holds, so an edit needs Mostrar first. Inside one unit of work Aceptar writes or deletes the
 * row, re-chains from an anchor reading and, except on a delete, updates the vehicle's meter.
 * lectura_ ties these steps together, because an add replaces it with the new row's key.
 */
#include "app/controls/editor_horas.h"

#include "app/calc/calc_datos.h"
#include "app/calc/contadores.h"
#include "app/controls/cadena_lecturas.h"
#include "app/controls/fila_lectura.h"
#include "app/kit/textos_modo.h"
#include "common/excepciones.h"

namespace controles {

using calc::Ansi;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

double UltimasHorasHastaFecha(const calc::CalcContext& ctx, int vehiculo, const QDate& fecha) {
  return UltimaLecturaHasta(ctx, LecturasHoras(), "MATRICULA", vehiculo, fecha);
}

TEditorHoras::TEditorHoras(const calc::CalcContext& ctx, TModoLectura modo, int vehiculo, int lectura)
    : ctx_(ctx), modo_(modo), vehiculo_(vehiculo), lectura_(lectura) {}

QString TEditorHoras::Titulo() const {
  switch (modo_) {
    case TModoLectura::Anadir: return "Añadir Horas de Trabajo";
    case TModoLectura::Editar: return "Editar Horas de Trabajo";
    case TModoLectura::Eliminar: return "Eliminar Horas de Trabajo";
  }
  return {};
}

bool TEditorHoras::Mostrar() {
  Datos = {};
  if (modo_ == TModoLectura::Anadir) {
    Datos.fecha = ctx_.Hoy();
    const double propuesta = UltimasHorasHastaFecha(ctx_, vehiculo_, Datos.fecha);
    // A figure of 0 counts as no earlier reading, so the proposal falls back to the vehicle's own
    // TOTAL_HORAS, or to 0 when the vehicle is not found.
    if (propuesta > 0) {
      Datos.horas_ant = propuesta;
    } else {
      TConsulta v(ctx_, TBase::Principal, {"Select Total_Horas Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
      v.Param("c").SetAsInteger(vehiculo_);
      Datos.horas_ant = v.Abrir().IsEmpty() ? 0.0 : calc::Numero(v.Campo("TOTAL_HORAS"));
    }
    return true;
  }
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory BdTablaHoras from HorasTrab", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(lectura_);
  if (q.Abrir().IsEmpty()) return false;
  Datos.fecha = calc::Fecha(q.Campo("FECHA"));
  Datos.horas_ant = calc::Numero(q.Campo("HORAS_ANT"));
  Datos.horas_act = calc::Numero(q.Campo("HORAS_ACT"));
  Datos.notas = calc::Texto(q.Campo("NOTAS"));
  return true;
}

bool TEditorHoras::PuedeAceptar() const {
  if (modo_ == TModoLectura::Eliminar) return true;
  // Equal figures pass: 100 to 100 is a reading of 0 hours worked, while 100.5 to 100 is refused.
  return Datos.fecha.isValid() && Datos.horas_ant >= 0 && Datos.horas_ant <= Datos.horas_act;
}

bool TEditorHoras::Aceptar() {
  if (modo_ == TModoLectura::Eliminar) {
    if (!ConfirmarEliminarLectura("¿Desea ELIMINAR el registro actual?")) return false;
  } else if (!PuedeAceptar()) {
    return false;
  }
  const int lectura_abierta = lectura_;
  try {
    calc::TUnidadTrabajo uow(ctx_);
    if (modo_ == TModoLectura::Eliminar) {
      // The anchor has to be found before the delete, because afterwards the reading is no longer
      // in the list to look back from.
      const int ancla = LecturaAnterior(LecturasEnOrden(ctx_, LecturasHoras(), "MATRICULA", vehiculo_), lectura_);
      TConsulta q(ctx_, TBase::Principal, {"Delete from HorasTrab Where Codigo = :c"});
      q.Param("c").SetAsInteger(lectura_);
      q.Ejecutar();
      if (TrasPaso) TrasPaso("lectura");
      Encadenar(ctx_, LecturasHoras(), "MATRICULA", vehiculo_, ancla);
    } else {
      TTabla t(ctx_, TBase::Principal, "HorasTrab");
      AbrirFilaLectura(ctx_, t, modo_, vehiculo_, lectura_);
      t.Campo("FECHA").SetAsFloat(calc::DiaMotor(Datos.fecha));
      t.Campo("HORAS_ANT").SetAsFloat(Datos.horas_ant);
      t.Campo("HORAS_ACT").SetAsFloat(Datos.horas_act);
      t.Campo("HORAS_TRABAJO").SetAsFloat(HorasTrabajo());
      t.Campo("NOTAS").SetAsString(Ansi(Datos.notas));
      t->Post();
      // Read back after Post so that an added row's new key is known to the ordering and
      // re-chaining below.
      lectura_ = calc::Entero(t.Campo("CODIGO"));
      if (TrasPaso) TrasPaso("lectura");
      const std::vector<TLectura> orden = LecturasEnOrden(ctx_, LecturasHoras(), "MATRICULA", vehiculo_);
      // An added reading is re-based on the one before it (keeping its
      // hours worked); an edited one anchors its own re-chaining.
      const int ancla = modo_ == TModoLectura::Anadir ? LecturaAnterior(orden, lectura_) : lectura_;
      // An added reading that comes last has nothing after it to re-chain, so its typed previous
      // figure stays as entered.
      if (!(modo_ == TModoLectura::Anadir && !orden.empty() && orden.back().codigo == lectura_)) {
        Encadenar(ctx_, LecturasHoras(), "MATRICULA", vehiculo_, ancla);
      }
      // The meter follows the vehicle's own newest reading, only upwards.
      const std::vector<TLectura> final = LecturasEnOrden(ctx_, LecturasHoras(), "MATRICULA", vehiculo_);
      // The order is read a second time because re-chaining may have changed the last reading's
      // figure.
      if (!final.empty()) calc::ActualizarHorasVehiculo(ctx_, vehiculo_, final.back().actual);
    }
    uow.Confirmar();
  } catch (...) {
    // An add may already have stored the key of a row that was not kept.
    lectura_ = lectura_abierta;
    common::tExcepcion::Procesar(std::current_exception(), kit::ErrorAlAceptar(static_cast<int>(modo_)));
    return false;
  }
  return true;
}

}  // namespace controles
