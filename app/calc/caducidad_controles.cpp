/*
 * Compares expiry dates with today and keeps the notice tables for vehicle controls, equipment
 * controls and protective equipment deliveries. The three share one rule: a row whose date lies no
 * more than the configured margin of days ahead, past dates included, gets a notice, and one
 * without a date is skipped. Each runs in its own transaction, edits the notice found by key or
 * appends another, and returns the tables it wrote. The control passes also write the
 * remaining-days text and the expired flag back to the source rows. The last function looks up one
 * equipment control and hands it to a callback while the page number is switched.
 */
#include "app/calc/caducidad_controles.h"

#include <unordered_map>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "common/util_sistema.h"

namespace calc {

namespace {

// A field missing on either side is skipped without error, so one list of names can serve tables
// that do not have the same columns.
void Poner(engine::TDataSet& destino, const char* campo, const engine::TDataSet& origen, const char* de) {
  engine::TField* d = destino.FindField(campo);
  engine::TField* o = origen.FindField(de);
  if (d != nullptr && o != nullptr) d->Assign(*o);
}

}  // namespace

// The caller must have aviso in Edit or Append and vehiculo on the right row; the Post at the end
// completes the notice.
void LlenarAvisoControl(engine::TDataSet& aviso, const engine::TDataSet& control, const engine::TDataSet& vehiculo) {
  for (const char* campo : {"TIPO_CONTROL", "S_TIPO_CONTROL", "HAY_NOTAS", "DIAS_FALTAN", "MATRICULA", "S_MATRICULA",
                            "EMPRE_SERV", "S_EMPRE_SERV", "CADUCADO", "MARCA_VEHI", "S_MARCA_VEHI", "MODELO_VEHI",
                            "S_MODELO_VEHI", "TIPO_VEHI", "S_TIPO_VEHI", "CADUCIDAD"}) {
    Poner(aviso, campo, control, campo);
  }
  Poner(aviso, "EMPRE_MATRI", vehiculo, "EMPRESA");
  Poner(aviso, "S_EMPRE_MATRI", vehiculo, "S_EMPRESA");
  Poner(aviso, "COD_UNIDAD", vehiculo, "COD_UNIDAD");
  Poner(aviso, "ESTADO_VEHI", vehiculo, "ESTADO_VEHI");
  aviso.FieldByName("fPrueba").SetAsBoolean(ValorDatosPrueba());
  aviso.Post();
}

QString TextoDiasFaltan(const QDate& hoy, const QDate& caducidad) {
  return common::TextoPlazo(true, hoy, caducidad.isValid() ? caducidad : kDiaCero);
}

TTablasEscritas CaducidadControlesVehiculos(const CalcContext& ctx, const app::shell::TFiltroVehiculos& filtro) {
  const QDate hoy = ctx.Hoy();
  const int margen = ctx.Config().Dias_Seg;
  TUnidadTrabajo uow(ctx);
  TTabla avisos(ctx, TBase::Principal, "CaducaControles");
  TConsulta(ctx, TBase::Principal, {"Delete from CaducaControles"}).Ejecutar();
  // What a notice takes of its vehicle, and each vehicle's row by its code.
  TConsulta vehiculos(ctx, TBase::Principal,
                      {"Select Codigo, Empresa, S_Empresa, Cod_Unidad, Estado_Vehi Into Memory DbMatriculas",
                       "from Matriculas " + CondicionVehiculos(filtro)});
  engine::TEngineQuery& v = vehiculos.Abrir();
  std::unordered_map<int, engine::TBookmark> filas_vehiculos;
  // Bookmarks by code let each control jump to its vehicle; a vehicle the filter leaves out has no
  // entry, so its controls get no notice.
  for (; !v.Eof(); v.Next()) filas_vehiculos.emplace(Entero(v.FieldByName("CODIGO")), v.GetBookmark());
  TTabla controles(ctx, TBase::Principal, "DatosControles");
  controles->SetFiltered(false);
  for (controles->First(); !controles->Eof(); controles->Next()) {
    const QDate caducidad = Fecha(controles.Campo("CADUCIDAD"));
    controles->Edit();
    // Written before the checks below, so controls without a date or outside the filter also get
    // their text.
    controles.Campo("DIAS_FALTAN").SetAsString(Ansi(TextoDiasFaltan(hoy, caducidad)));
    controles->Post();
    if (!caducidad.isValid()) continue;
    const auto vehiculo = filas_vehiculos.find(Entero(controles.Campo("MATRICULA")));
    if (vehiculo == filas_vehiculos.end()) continue;
    v.GotoBookmark(vehiculo->second);
    // The expiry day itself counts as expired. This comes before the notice is filled, because the
    // notice copies CADUCADO from the control row.
    if (hoy >= caducidad) {
      controles->Edit();
      controles.Campo("CADUCADO").SetAsBoolean(true);
      controles->Post();
    }
    // With a margin of 30 and today 1 March, a control expiring on 31 March is 30 days away and
    // gets a notice, while 1 April, at 31, does not. Past dates give negative days and pass.
    if (hoy.daysTo(caducidad) > margen) continue;
    if (avisos->Locate("MATRICULA;TIPO_CONTROL",
                       {Entero(controles.Campo("MATRICULA")), Entero(controles.Campo("TIPO_CONTROL"))})) {
      avisos->Edit();
    } else {
      avisos->Append();
    }
    LlenarAvisoControl(avisos.t(), controles.t(), v);
  }
  uow.Confirmar();
  return {"CaducaControles", "DatosControles"};
}

TTablasEscritas CaducidadControlEqui(const CalcContext& ctx, int control, bool uno) {
  const QDate hoy = ctx.Hoy();
  const int margen = ctx.Config().Dias_Equipos;
  TUnidadTrabajo uow(ctx);
  TTabla avisos(ctx, TBase::Principal, "CaducaControlesEqui");
  // With uno the other notices must stay, so only a full pass empties the table; control is used
  // only in the uno case.
  if (!uno) TConsulta(ctx, TBase::Principal, {"Delete from CaducaControlesEqui"}).Ejecutar();
  TConsulta controles(ctx, TBase::Principal, {"Select * Into Memory DbTabla from DatosControlesEqui"});
  if (uno) {
    controles.Linea("Where Codigo = :CodControl");
    controles.Param("CodControl").SetAsInteger(control);
  }
  engine::TEngineQuery& c = controles.Abrir();
  for (c.First(); !c.Eof(); c.Next()) {
    const QDate caducidad = Fecha(c.FieldByName("CADUCIDAD"));
    // The controls page's "Para Caducar o Caducado", as on the vehicles.
    TConsulta dias(ctx, TBase::Principal,
                   {"Update DatosControlesEqui Set Dias_Faltan = :Dias", "Where Codigo = :CodControl"});
    dias.Param("Dias").SetAsString(Ansi(TextoDiasFaltan(hoy, caducidad)));
    dias.Param("CodControl").SetAsInteger(Entero(c.FieldByName("CODIGO")));
    dias.Ejecutar();
    if (!caducidad.isValid()) continue;
    const int equipo = Entero(c.FieldByName("COD_EQUIPO"));
    const int tipo = Entero(c.FieldByName("COD_CONTROL"));
    // A single-control pass finds older notices in place, so one whose control was renewed beyond
    // the margin has to be deleted here.
    if (hoy.daysTo(caducidad) > margen) {
      TConsulta borrar(ctx, TBase::Principal,
                       {"Delete from CaducaControlesEqui", "Where Cod_Equipo = :ICodEquipo", "and Cod_Control = :ICodControl"});
      borrar.Param("ICodEquipo").SetAsInteger(equipo);
      borrar.Param("ICodControl").SetAsInteger(tipo);
      borrar.Ejecutar();
      continue;
    }
    if (avisos->Locate("COD_EQUIPO;COD_CONTROL", {equipo, tipo})) {
      avisos->Edit();
    } else {
      avisos->Append();
    }
    for (const char* campo : {"COD_EQUIPO", "S_EQUIPO", "MATRI_EQUI", "COD_CONTROL", "S_CONTROL", "S_EMPRE_EQUI",
                              "S_EMPRE_SERV", "HAY_NOTAS"}) {
      Poner(avisos.t(), campo, c, campo);
    }
    Poner(avisos.t(), "COD_EQUI", c, "COD_UNIDAD");
    avisos.Campo("CADUCA").SetAsFloat(DiaMotor(caducidad));
    avisos.Campo("DIASFALTAN").SetAsString(Ansi(TextoDiasFaltan(hoy, caducidad)));
    avisos.Campo("fPrueba").SetAsBoolean(ValorDatosPrueba());
    avisos->Post();
    // The date test sits in the statement: a control 10 days from expiry has its notice but keeps
    // its Caducado value, while one expiring today is set.
    TConsulta caducado(ctx, TBase::Principal,
                       {"Update DatosControlesEqui Set Caducado = True", "Where Codigo = :CodControl",
                        "and Caducidad <= :Fecha"});
    caducado.Param("CodControl").SetAsInteger(Entero(c.FieldByName("CODIGO")));
    caducado.Param("Fecha").SetAsDate(DiaMotor(hoy));
    caducado.Ejecutar();
  }
  uow.Confirmar();
  return {"CaducaControlesEqui", "DatosControlesEqui"};
}

TTablasEscritas CaducidadEpi(const CalcContext& ctx, int entrega, bool uno) {
  const QDate hoy = ctx.Hoy();
  const int margen = ctx.Config().Dias_Epi;
  TUnidadTrabajo uow(ctx);
  TTabla avisos(ctx, TBase::Principal, "CaducaEpi");
  TConsulta entregas(ctx, TBase::Principal, {"Select * Into Memory BdTabla from DatosEpi"});
  if (uno) {
    entregas.Linea("Where Codigo = :CodEpi");
    entregas.Param("CodEpi").SetAsInteger(entrega);
  }
  engine::TEngineQuery& e = entregas.Abrir();
  for (e.First(); !e.Eof(); e.Next()) {
    const QDate caducidad = Fecha(e.FieldByName("FECHACADUCA"));
    if (!caducidad.isValid()) continue;
    // This table is not emptied, even in a full pass. The delivery code is the key, and Locate
    // leaves the cursor on the row that Delete or Edit below works on.
    const bool existe = avisos->Locate("EPI_CADUCADO", Entero(e.FieldByName("CODIGO")));
    if (hoy.daysTo(caducidad) > margen) {
      if (existe) avisos->Delete();
      continue;
    }
    if (existe) {
      avisos->Edit();
    } else {
      avisos->Append();
    }
    // The names cross over: PERSONAL in the notice takes S_PERSONAL, while the delivery's PERSONAL
    // goes to COD_PERSONAL.
    Poner(avisos.t(), "PERSONAL", e, "S_PERSONAL");
    Poner(avisos.t(), "COD_PERSONAL", e, "PERSONAL");
    Poner(avisos.t(), "EQUIPO", e, "S_EQUIPO");
    avisos.Campo("CADUCA").SetAsFloat(DiaMotor(caducidad));
    avisos.Campo("DIASFALTAN").SetAsString(Ansi(TextoDiasFaltan(hoy, caducidad)));
    Poner(avisos.t(), "EPI_CADUCADO", e, "CODIGO");
    for (const char* campo : {"COD_EQUIPO", "ESTADO_PERSONA", "S_CARGO", "EMPRESA", "S_EMPRESA"}) {
      Poner(avisos.t(), campo, e, campo);
    }
    avisos.Campo("fPrueba").SetAsBoolean(ValorDatosPrueba());
    avisos->Post();
  }
  uow.Confirmar();
  return {"CaducaEpi"};
}

int CaducidadControlEquiActual(const CalcContext& ctx, int equipo, int control,
                               const std::function<void(int, int)>& mostrar) {
  app::shell::TEstadoPrograma& estado = *ctx.estado;
  // Off page 98 nothing is changed and 0 comes back, the same value as when no control matches.
  if (estado.PantallaEquiActual != 98) return 0;
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo Into Memory DbControl from DatosControlesEqui", "Where Cod_Equipo = :e and Cod_Control = :c"});
  q.Param("e").SetAsInteger(equipo);
  q.Param("c").SetAsInteger(control);
  q.Abrir();
  const int codigo = q.q().IsEmpty() ? 0 : Entero(q.Campo("CODIGO"));
  const std::uint8_t guardada = estado.PantallaEquiActual;
  estado.PantallaAnterior = guardada;
  estado.PantallaEquiActual = 60;
  struct TRestaurar {
    app::shell::TEstadoPrograma& e;
    std::uint8_t pagina;
    // Runs on a normal return and on an exception from mostrar, putting page 98 back;
    // PantallaAnterior is not restored.
    ~TRestaurar() { e.PantallaEquiActual = pagina; }
  } restaurar{estado, guardada};
  // Called even when codigo is 0, so the callback must accept an equipment with no such control.
  if (mostrar) mostrar(equipo, codigo);
  return codigo;
}

}  // namespace calc
