/*
 * Handles one odometer reading of a vehicle, with an optional KmRemolques row for the trailer it
 * pulled. Mostrar loads or proposes the figures into Datos and keeps a copy in abierto_;
 * CambiarFecha, SalirKmActual and ElegirRemolque then adjust Datos by comparing it with that copy
 * or with stored readings. Aceptar writes the reading first, because the trailer row refers to its
 * key, then the trailer row and the vehicle's counter, all before one confirmation. lectura_ and
 * fila_remolque_ hold the keys of the two rows and go back to their former values if saving fails.
 */
#include "app/controls/editor_kilometros.h"

#include <cmath>
#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/contadores.h"
#include "app/controls/cadena_lecturas.h"
#include "app/controls/fila_lectura.h"
#include "app/kit/textos_modo.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace controles {

using calc::Ansi;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

// A codigo of 0 means that the trailer was not found; GuardarRemolque relies on this.
struct TRemolque {
  int codigo = 0, vehiculo = 0, kilometros = 0;
  QString matricula, unidad;
};

TRemolque LeerRemolque(const calc::CalcContext& ctx, int codigo) {
  TRemolque r;
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbRemolque from Remolques", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  if (q.Abrir().IsEmpty()) return r;
  r.codigo = codigo;
  r.vehiculo = calc::Entero(q.Campo("COD_MATRI"));
  r.kilometros = calc::Entero(q.Campo("KILOMETROS"));
  r.matricula = calc::Texto(q.Campo("MATRICULA"));
  r.unidad = calc::Texto(q.Campo("COD_UNIDAD"));
  return r;
}

int KmVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta q(ctx, TBase::Principal, {"Select Kilometros Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(vehiculo);
  return q.Abrir().IsEmpty() ? 0 : calc::Entero(q.Campo("KILOMETROS"));
}

}  // namespace

// Rounds to the nearest kilometre instead of cutting the decimals: 1234.6 gives 1235.
int UltimoKmHastaFecha(const calc::CalcContext& ctx, int vehiculo, const QDate& fecha) {
  return static_cast<int>(std::lround(UltimaLecturaHasta(ctx, LecturasKm(), "MATRICULA", vehiculo, fecha)));
}

int UltimoKmRemolqueHastaFecha(const calc::CalcContext& ctx, int remolque, const QDate& fecha) {
  return static_cast<int>(std::lround(UltimaLecturaHasta(ctx, LecturasRemolque(), "COD_REMOL", remolque, fecha)));
}

TEditorKilometros::TEditorKilometros(const calc::CalcContext& ctx, TModoLectura modo, int vehiculo, int lectura)
    : ctx_(ctx), modo_(modo), vehiculo_(vehiculo), lectura_(lectura) {}

QString TEditorKilometros::Titulo() const {
  switch (modo_) {
    case TModoLectura::Anadir: return "Añadir Kilómetros";
    case TModoLectura::Editar: return "Editar Kilómetros";
    case TModoLectura::Eliminar: return "Eliminar Kilómetros";
  }
  return {};
}

bool TEditorKilometros::Mostrar() {
  Datos = {};
  if (modo_ == TModoLectura::Anadir) {
    Datos.fecha = ctx_.Hoy();
    const int propuesta = UltimoKmHastaFecha(ctx_, vehiculo_, Datos.fecha);
    // A figure below 1 counts as no earlier reading, so the vehicle's own odometer is proposed
    // instead.
    Datos.km_anterior = propuesta < 1 ? KmVehiculo(ctx_, vehiculo_) : propuesta;
    abierto_ = Datos;
    // The date is blanked in the copy so that CambiarFecha does not take today's date for an
    // unchanged one and skip its lookup in an add.
    abierto_.fecha = QDate();
    return true;
  }
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory BdKilometros from Kilometros", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(lectura_);
  if (q.Abrir().IsEmpty()) return false;
  Datos.fecha = calc::Fecha(q.Campo("FECHA"));
  Datos.km_anterior = calc::Entero(q.Campo("KM_ANTERIOR"));
  Datos.km_actual = calc::Entero(q.Campo("KM_ACTUAL"));
  Datos.notas = calc::Texto(q.Campo("NOTAS"));
  TConsulta r(ctx_, TBase::Principal, {"Select * Into Memory BdKmRemolque from KmRemolques", "Where Cod_Km = :c"});
  r.Param("c").SetAsInteger(lectura_);
  // The trailer row is optional; without one Datos.remolque stays 0, which the other methods read
  // as no trailer.
  if (!r.Abrir().IsEmpty()) {
    fila_remolque_ = calc::Entero(r.Campo("CODIGO"));
    Datos.remolque = calc::Entero(r.Campo("COD_REMOL"));
    Datos.km_inicio = calc::Entero(r.Campo("KM_INICIO"));
    Datos.km_fin = calc::Entero(r.Campo("KM_FIN"));
    Datos.notas_remolque = calc::Texto(r.Campo("NOTAS"));
  }
  abierto_ = Datos;
  return true;
}

void TEditorKilometros::CambiarFecha(const QDate& fecha) {
  Datos.fecha = fecha;
  // The date the reading was opened with, or an invalid one, leaves the previous figure as it is.
  if (fecha == abierto_.fecha || !fecha.isValid()) return;
  const int propuesta = UltimaLecturaHasta(ctx_, LecturasKm(), "MATRICULA", vehiculo_, fecha, lectura_);
  Datos.km_anterior = propuesta >= 1 ? propuesta : KmVehiculo(ctx_, vehiculo_);
}

int TEditorKilometros::PropuestaRemolque() const {
  const int figura = UltimoKmRemolqueHastaFecha(ctx_, Datos.remolque, Datos.fecha);
  // With no distance row to go by, the trailer's own KILOMETROS is used, and that is 0 when the
  // trailer does not exist.
  return figura != 0 ? figura : LeerRemolque(ctx_, Datos.remolque).kilometros;
}

bool TEditorKilometros::SalirKmActual() {
  if (Datos.km_actual < Datos.km_anterior) {
    common::MostrarMensaje("Atención", "Kilómetros actuales menor que Kilómetros anteriores",
                           common::TipoMensaje::Atencion);
    return false;
  }
  if (Datos.remolque == 0) return true;
  // A new or changed trailer has no saved figures to shift, so both are built afresh: a proposal
  // of 5000 and a distance of 120 give 5000 to 5120.
  if (modo_ == TModoLectura::Anadir || Datos.remolque != abierto_.remolque) {
    Datos.km_inicio = PropuestaRemolque();
    Datos.km_fin = Datos.km_inicio + Recorrido();
  } else {
    // The trailer's end moves by the change of the vehicle's distance.
    Datos.km_fin = abierto_.km_fin - (abierto_.km_actual - abierto_.km_anterior) + Recorrido();
  }
  return true;
}

void TEditorKilometros::ElegirRemolque(int remolque) {
  Datos.remolque = remolque;
  if (remolque == 0) {
    Datos.km_inicio = Datos.km_fin = 0;
    return;
  }
  // The start must be set first, since the end is counted from it.
  Datos.km_inicio = PropuestaRemolque();
  Datos.km_fin = Datos.km_inicio + Recorrido();
}

bool TEditorKilometros::PuedeAceptar() const {
  if (modo_ == TModoLectura::Eliminar) return true;
  if (!Datos.fecha.isValid() || Datos.km_anterior < 1 || Datos.km_actual < 1) return false;
  // Unlike the hour readings, equal figures are refused here: a reading must cover at least 1 km.
  // The trailer may have covered 0.
  if (Datos.km_anterior >= Datos.km_actual) return false;
  return Datos.remolque == 0 || Datos.km_fin >= Datos.km_inicio;
}

// Rewrites the KmRemolques row `fila`, or appends one when it is 0 or cannot be located. lectura_
// must already hold the saved reading's key, because it is stored as COD_KM.
void TEditorKilometros::GuardarRemolque(int fila) {
  const TRemolque r = LeerRemolque(ctx_, Datos.remolque);
  // Throwing leaves Aceptar's unit of work unconfirmed, so the reading written just before is not
  // kept either.
  if (r.codigo == 0) throw std::runtime_error("El remolque ya no existe");
  TConsulta v(ctx_, TBase::Principal, {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  v.Param("c").SetAsInteger(vehiculo_);
  v.Abrir();
  TTabla t(ctx_, TBase::Principal, "KmRemolques");
  if (fila != 0 && t->Locate("CODIGO", fila)) {
    t->Edit();
  } else {
    t->Append();
  }
  t.Campo("MATRICULA").SetAsInteger(r.vehiculo);
  t.Campo("S_MATRICULA").SetAsString(Ansi(r.matricula));
  t.Campo("COD_UNIDAD").SetAsString(Ansi(r.unidad));
  t.Campo("EMPRESA").Assign(v.Campo("EMPRESA"));
  t.Campo("S_EMPRESA").Assign(v.Campo("S_EMPRESA"));
  t.Campo("FECHA").SetAsFloat(calc::DiaMotor(Datos.fecha));
  t.Campo("KM_INICIO").SetAsInteger(Datos.km_inicio);
  t.Campo("KM_FIN").SetAsInteger(Datos.km_fin);
  t.Campo("RECORRIDO").SetAsInteger(Datos.km_fin - Datos.km_inicio);
  t.Campo("MATRI_VEHI").SetAsInteger(vehiculo_);
  t.Campo("S_MATRI_VEHI").Assign(v.Campo("MATRICULA"));
  t.Campo("COD_KM").SetAsInteger(lectura_);
  t.Campo("COD_REMOL").SetAsInteger(r.codigo);
  t.Campo("NOTAS").SetAsString(Ansi(Datos.notas_remolque));
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // Read back after Post because an appended row has a new key, which the re-chaining and
  // Aceptar's check for a replaced row both need.
  fila_remolque_ = calc::Entero(t.Campo("CODIGO"));
  Encadenar(ctx_, LecturasRemolque(), "MATRICULA", r.vehiculo, fila_remolque_);
}

bool TEditorKilometros::Aceptar() {
  if (modo_ == TModoLectura::Eliminar) {
    if (!ConfirmarEliminarLectura("¿Desea ELIMINAR el registro seleccionado?")) return false;
  } else if (!PuedeAceptar()) {
    return false;
  }
  const int lectura_abierta = lectura_;
  const int fila_abierta = fila_remolque_;
  try {
    calc::TUnidadTrabajo uow(ctx_);
    if (modo_ == TModoLectura::Eliminar) {
      // The trailer row goes before the reading it refers to. The hook runs after both statements,
      // so a delete reports "lectura" twice. Later readings and the vehicle's odometer are left as
      // they are.
      for (const char* sql : {"Delete from KmRemolques Where Cod_Km = :c", "Delete from Kilometros Where Codigo = :c"}) {
        TConsulta q(ctx_, TBase::Principal, {sql});
        q.Param("c").SetAsInteger(lectura_);
        q.Ejecutar();
        if (TrasPaso) TrasPaso("lectura");
      }
    } else {
      TTabla t(ctx_, TBase::Principal, "Kilometros");
      AbrirFilaLectura(ctx_, t, modo_, vehiculo_, lectura_);
      t.Campo("FECHA").SetAsFloat(calc::DiaMotor(Datos.fecha));
      t.Campo("KM_ANTERIOR").SetAsInteger(Datos.km_anterior);
      t.Campo("KM_ACTUAL").SetAsInteger(Datos.km_actual);
      t.Campo("RECORRIDO").SetAsInteger(Recorrido());
      t.Campo("NOTAS").SetAsString(Ansi(Datos.notas));
      t->Post();
      lectura_ = calc::Entero(t.Campo("CODIGO"));
      if (TrasPaso) TrasPaso("lectura");
      int final_km = Datos.km_actual;
      if (modo_ == TModoLectura::Editar) {
        // Later readings start where the saved one ends; a new date moves
        // the reading in the chain, so the chain is redone from it too.
        final_km = static_cast<int>(std::lround(Encadenar(ctx_, LecturasKm(), "MATRICULA", vehiculo_, lectura_)));
      }
      if (Datos.remolque != 0) {
        // The same trailer reuses its row; a different one passes 0 and gets a new row.
        GuardarRemolque(Datos.remolque == abierto_.remolque ? fila_remolque_ : 0);
        if (modo_ == TModoLectura::Editar && fila_abierta != 0 && fila_abierta != fila_remolque_) {
          // Another trailer now: the reading keeps one trailer row.
          TConsulta b(ctx_, TBase::Principal, {"Delete from KmRemolques Where Codigo = :c"});
          b.Param("c").SetAsInteger(fila_abierta);
          b.Ejecutar();
        }
        if (TrasPaso) TrasPaso("remolque");
      }
      // Taking the larger value covers an edit in the middle of the chain: if the chain gives 1500
      // and the edited reading ends at 1200, 1500 is passed on.
      calc::ActualizarKmVehiculo(ctx_, vehiculo_, std::max(final_km, Datos.km_actual));
    }
    uow.Confirmar();
  } catch (...) {
    lectura_ = lectura_abierta;
    fila_remolque_ = fila_abierta;
    common::tExcepcion::Procesar(std::current_exception(), kit::ErrorAlAceptar(static_cast<int>(modo_)));
    return false;
  }
  // Refreshed only after the confirmation, so that later comparisons start from what was really
  // saved.
  abierto_ = Datos;
  return true;
}

}  // namespace controles
