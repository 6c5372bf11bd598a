#include "app/controls/avisos_controles.h"

#include "app/calc/caducidad_controles.h"
#include "app/calc/calc_datos.h"
#include "common/util_sistema.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

// Fills the notice row the table stands on (edit or insert) from the
// stored control and its vehicle.
void Escribir(const calc::CalcContext& ctx, TTabla& avisos, int vehiculo, int tipo) {
  TConsulta control(ctx, TBase::Principal,
                    {"Select * Into Memory DbControl from DatosControles", "Where Matricula = :CodMatri",
                     "and Tipo_Control = :CodControl"});
  control.Param("CodMatri").SetAsInteger(vehiculo);
  control.Param("CodControl").SetAsInteger(tipo);
  control.Abrir();
  TConsulta vehi(ctx, TBase::Principal, {"Select * Into Memory DbMatriculas from Matriculas", "Where Codigo = :c"});
  vehi.Param("c").SetAsInteger(vehiculo);
  vehi.Abrir();
  calc::LlenarAvisoControl(avisos.t(), control.q(), vehi.q());
}

bool ExisteVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta vehi(ctx, TBase::Principal, {"Select Codigo Into Memory DbMatriculas from Matriculas", "Where Codigo = :c"});
  vehi.Param("c").SetAsInteger(vehiculo);
  return !vehi.Abrir().IsEmpty();
}

}  // namespace

int DiasParaCaducar(const QDate& hoy, const QDate& caducidad) { return common::DiasRestantes(caducidad, hoy); }

bool DentroPlazo(const calc::CalcContext& ctx, const QDate& caducidad) {
  return !caducidad.isValid() || DiasParaCaducar(ctx.Hoy(), caducidad) <= ctx.Config().Dias_Seg;
}

bool ActualizarCaducaControl(const calc::CalcContext& ctx, int vehiculo, int tipo) {
  if (!ExisteVehiculo(ctx, vehiculo)) return false;
  TConsulta control(ctx, TBase::Principal,
                    {"Select Caducidad Into Memory DbControl from DatosControles", "Where Matricula = :CodMatri",
                     "and Tipo_Control = :CodControl"});
  control.Param("CodMatri").SetAsInteger(vehiculo);
  control.Param("CodControl").SetAsInteger(tipo);
  if (control.Abrir().IsEmpty()) return false;
  const QDate caducidad = calc::Fecha(control.Campo("CADUCIDAD"));
  if (!caducidad.isValid() || DiasParaCaducar(ctx.Hoy(), caducidad) > ctx.Config().Dias_Seg) return false;
  TTabla avisos(ctx, TBase::Principal, "CaducaControles");
  if (avisos->Locate("MATRICULA;TIPO_CONTROL", {vehiculo, tipo})) {
    avisos->Edit();
  } else {
    avisos->Append();
  }
  Escribir(ctx, avisos, vehiculo, tipo);
  return true;
}

bool RefrescarAvisoExistente(const calc::CalcContext& ctx, int vehiculo, int tipo_aviso, int tipo) {
  TTabla avisos(ctx, TBase::Principal, "CaducaControles");
  if (!avisos->Locate("MATRICULA;TIPO_CONTROL", {vehiculo, tipo_aviso})) return false;
  avisos->Edit();
  Escribir(ctx, avisos, vehiculo, tipo);
  return true;
}

bool QuitarAvisoControl(const calc::CalcContext& ctx, int vehiculo, int tipo) {
  TConsulta hay(ctx, TBase::Principal,
                {"Select Codigo Into Memory DbAviso from CaducaControles", "Where Matricula = :ICodMatri",
                 "and Tipo_Control = :ITipoControl"});
  hay.Param("ICodMatri").SetAsInteger(vehiculo);
  hay.Param("ITipoControl").SetAsInteger(tipo);
  if (hay.Abrir().IsEmpty()) return false;
  for (const char* sql : {"Delete from NotasControles Where Matricula = :ICodMatri and Control = :ITipoControl",
                          "Delete from CaducaControles Where Matricula = :ICodMatri and Tipo_Control = :ITipoControl",
                          "Update DatosControles Set Hay_Notas = '' Where Matricula = :ICodMatri and "
                          "Tipo_Control = :ITipoControl"}) {
    TConsulta q(ctx, TBase::Principal, {sql});
    q.Param("ICodMatri").SetAsInteger(vehiculo);
    q.Param("ITipoControl").SetAsInteger(tipo);
    q.Ejecutar();
  }
  return true;
}

}  // namespace controles
