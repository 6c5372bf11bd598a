/*
 * Keeps a control's expiry notice in step with the stored control, for vehicles and machines. The
 * writing functions read the control back from the database, so the control must be saved before
 * they are called. Vehicle notices are located by vehicle and type and filled by one shared
 * helper, while machine notices are handed to the calc module. Removal is common to both sides and
 * takes its table and field names from the side's description.
 */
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
  // The row is filled from the two open queries, so both must stay alive until this call returns.
  calc::LlenarAvisoControl(avisos.t(), control.q(), vehi.q());
}

bool ExisteVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta vehi(ctx, TBase::Principal, {"Select Codigo Into Memory DbMatriculas from Matriculas", "Where Codigo = :c"});
  vehi.Param("c").SetAsInteger(vehiculo);
  return !vehi.Abrir().IsEmpty();
}

}  // namespace

// The two functions take their dates in opposite order; here today comes first.
int DiasParaCaducar(const QDate& hoy, const QDate& caducidad) { return common::DiasRestantes(caducidad, hoy); }

bool DentroPlazo(const calc::CalcContext& ctx, const QDate& caducidad) {
  // With Dias_Seg at 30, an expiry 30 days ahead is inside and one 31 days ahead is outside; a
  // past date gives a negative count and is inside. A missing date counts as inside here, whereas
  // ActualizarCaducaControl writes no notice for it.
  return !caducidad.isValid() || DiasParaCaducar(ctx.Hoy(), caducidad) <= ctx.Config().Dias_Seg;
}

bool ActualizarCaducaControl(const calc::CalcContext& ctx, int vehiculo, int tipo) {
  // Checked first so that a notice is never filled from an empty vehicle query.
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
  // Looking up the pair first makes a repeated save rewrite the same notice instead of adding a
  // second one.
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
  // The row is searched under the notice's type but filled from the control's type. If a control
  // changed from type 2 to type 5, the row stored under 2 is rewritten from control 5, which must
  // already be stored.
  if (!avisos->Locate("MATRICULA;TIPO_CONTROL", {vehiculo, tipo_aviso})) return false;
  avisos->Edit();
  Escribir(ctx, avisos, vehiculo, tipo);
  return true;
}

bool QuitarAvisoControl(const calc::CalcContext& ctx, int vehiculo, int tipo) {
  return QuitarAvisoLado(LadoVehiculos(), ctx, vehiculo, tipo);
}

bool QuitarAvisoLado(const TLadoControles& lado, const calc::CalcContext& ctx, int maestro, int tipo) {
  // Table and condition are built once, so the existence check and the delete address exactly the
  // same rows.
  const std::string avisos = std::string(lado.Avisos) + " Where " + lado.AMaestro + " = :ICodMatri and " + lado.ATipo +
                             " = :ITipoControl";
  TConsulta hay(ctx, TBase::Principal, {"Select Codigo Into Memory DbAviso from " + avisos});
  hay.Param("ICodMatri").SetAsInteger(maestro);
  hay.Param("ITipoControl").SetAsInteger(tipo);
  // Without a notice row nothing else is touched: the notes and the notes flag stay as they are.
  if (hay.Abrir().IsEmpty()) return false;
  // The three statements share the same two parameter names, which lets one loop bind and run them
  // all.
  for (const std::string& sql :
       {std::string("Delete from ") + lado.Notas + " Where " + lado.NMaestro + " = :ICodMatri and " + lado.NTipo +
            " = :ITipoControl",
        "Delete from " + avisos,
        std::string("Update ") + lado.Datos + " Set Hay_Notas = '' Where " + lado.CMaestro + " = :ICodMatri and " +
            lado.CTipo + " = :ITipoControl"}) {
    TConsulta q(ctx, TBase::Principal, {sql});
    q.Param("ICodMatri").SetAsInteger(maestro);
    q.Param("ITipoControl").SetAsInteger(tipo);
    q.Ejecutar();
  }
  return true;
}

void EscribirAvisoLado(const TLadoControles& lado, const calc::CalcContext& ctx, int maestro, int tipo) {
  // The vehicle path leaves an existing notice in place when the control is beyond the margin;
  // removing it takes a separate call to QuitarAvisoControl.
  if (!lado.Equipos) {
    ActualizarCaducaControl(ctx, maestro, tipo);
    return;
  }
  // The machine routine works on the control's own CODIGO, so the owner and type pair is first
  // resolved to it; a pair with no control ends here.
  TConsulta control(ctx, TBase::Principal,
                    {std::string("Select Codigo Into Memory DbControl from ") + lado.Datos,
                     std::string("Where ") + lado.CMaestro + " = :CodMatri", std::string("and ") + lado.CTipo + " = :CodControl"});
  control.Param("CodMatri").SetAsInteger(maestro);
  control.Param("CodControl").SetAsInteger(tipo);
  if (control.Abrir().IsEmpty()) return;
  calc::CaducidadControlEqui(ctx, calc::Entero(control.Campo("CODIGO")), true);
}

}  // namespace controles
