/*
 * Turns the rows of DatosRev, Extras and OtrosGastos into Mantenimiento records with rows for
 * parts, labour and tasks done. Each level walks its source in CODIGO order and posts the
 * maintenance record first, because the parts, labour and task rows need its new CODIGO in
 * COD_MANTTO. TTareasPorNombre finds or creates the task by name, and AnotarRealizada then writes
 * the task done. The source rows stay in place and nothing looks for records made earlier, so a
 * second run would append them all again.
 */
#include "app/migration/niveles_revisiones.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_claves.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"
#include "app/shell/line_money.h"

namespace migracion {
namespace {

using app::shell::EscribirMoneda;
using app::shell::LeerMonedaCero;

// The code of a task by its name in a task catalogue, appended when the
// catalogue has none: the code the posted row received.
class TTareasPorNombre {
 public:
  // Reads the whole catalogue once, so later lookups need no query. Rows without a name are
  // skipped, and when a name repeats the first row read wins: with codes 3 and 8 under one name,
  // in that order, 3 is returned.
  TTareasPorNombre(const TNivelEnCurso& nivel, std::string_view tabla) : tabla_(nivel.ctx(), calc::TBase::Principal, tabla) {
    for (tabla_->First(); !tabla_->Eof(); tabla_->Next())
      if (!tabla_.Campo("TAREA").IsNull())
        codigos_.try_emplace(tabla_.Campo("TAREA").AsString(), tabla_.Campo("CODIGO").AsLargeInt());
  }
  // Answers from the map, and posts a new catalogue row only for a name not yet in it. The stored
  // name is cut to the size of TAREA, but the map keeps the full one: with a size of 30, a name of
  // 40 characters is stored as its first 30, and asking for it again in the same run finds the
  // same code.
  std::int64_t Codigo(const std::string& nombre) {
    const auto hay = codigos_.find(nombre);
    if (hay != codigos_.end()) return hay->second;
    tabla_->Append();
    engine::TField& tarea = tabla_.Campo("TAREA");
    tarea.SetAsString(tarea.Size() > 0 && nombre.size() > std::size_t(tarea.Size()) ? nombre.substr(0, std::size_t(tarea.Size()))
                                                                                   : nombre);
    MarcarPrueba(tabla_.t());
    tabla_->Post();
    return codigos_[nombre] = tabla_.Campo("CODIGO").AsLargeInt();
  }

 private:
  calc::TTabla tabla_;
  // Full task name to code, for the rows loaded and those appended during the run.
  std::map<std::string, std::int64_t> codigos_;
};

// A source row's field as text; empty when the row lacks it or it is null.
std::string TextoDe(const engine::TDataSet& fila, std::string_view campo) {
  const engine::TField* f = fila.FindField(campo);
  return f == nullptr || f->IsNull() ? std::string() : f->AsString();
}

// A source row's field, or nullptr when the row lacks it or it is null.
const engine::TField* Valor160(const engine::TDataSet& fila, std::string_view campo) {
  const engine::TField* f = fila.FindField(campo);
  return f == nullptr || f->IsNull() ? nullptr : f;
}

// Joins task, make and model into one text for the set of known intervals. The mark after each
// part keeps "AB" with "C" apart from "A" with "BC", and a null gets its own mark so that it
// differs from empty text. Numbers are compared as text: an integer 5 gives "5" but a float 5
// gives "5.000000", so a code matches only when both tables hold it as the same kind.
std::string ClaveIntervalo(const engine::TValue& tarea, const engine::TValue& marca, const engine::TValue& modelo) {
  std::string clave;
  for (const engine::TValue* v : {&tarea, &marca, &modelo}) {
    switch (v->GetKind()) {
      case engine::TValue::Kind::String: clave += v->String(); break;
      case engine::TValue::Kind::Integer: clave += std::to_string(v->Integer()); break;
      case engine::TValue::Kind::Float: clave += std::to_string(v->Float()); break;
      default: clave += '\x01'; break;
    }
    clave += '\x1f';
  }
  return clave;
}

// The vehicle data of a new maintenance record.
const TAsignaciones kVehiculoMantto{{"S_MATRICULA", "MATRICULA"}, {"COD_UNIDAD", "COD_UNIDAD"}, {"MARCA", "MARCA"},
                                    {"MODELO", "MODELO"},         {"TIPO_VEHI", "TIPO_VEHI"},   {"S_MARCA", "S_MARCA"},
                                    {"S_MODELO", "S_MODELO"},     {"S_EMPRESA", "S_EMPRESA"},   {"S_TIPOVEHI", "S_TIPOVEHI"}};

// Posts one row for a task done, linked to the maintenance record and to the task's code, so both
// must exist before the call. The lookup is passed when the source's pairs bring no plate text;
// S_MATRICULA is then found through the vehicle code in MATRICULA.
void AnotarRealizada(calc::TTabla& realizadas, const engine::TDataSet& origen, const TAsignaciones& asignaciones,
                     std::int64_t tarea, const std::string& nombre, std::int64_t mantto,
                     const TCopiaPorCodigo* vehiculos = nullptr) {
  realizadas->Append();
  Asignar(origen, realizadas.t(), asignaciones);
  if (vehiculos != nullptr)
    vehiculos->Asignar(origen.FieldByName("MATRICULA").Value(), realizadas.t(), {{"S_MATRICULA", "MATRICULA"}});
  realizadas.Campo("TAREA").SetAsLargeInt(tarea);
  // The name is cut to the field's size. The maximum with 0 matters because a negative size would
  // turn into a huge unsigned length and cut nothing; a size of 0 stores an empty name.
  realizadas.Campo("S_TAREA").SetAsString(nombre.substr(0, std::size_t(std::max(realizadas.Campo("S_TAREA").Size(), 0))));
  realizadas.Campo("COD_MANTTO").SetAsLargeInt(mantto);
  MarcarPrueba(realizadas.t());
  realizadas->Post();
}

}  // namespace

void RevisionesAMantenimiento(TNivelEnCurso& nivel) {
  // Without the revision key on the parts lines, no line can be told to a
  // revision: the revisions keep their material total and get no lines.
  const bool con_lineas = ExisteCampo(nivel.ctx(), "RepuRev", "COD_REV");
  if (con_lineas) {
    // These totals must be posted before DatosRev is queried below, since TOTAL_MAT is read from
    // there into the record's total.
    calc::TTabla revisiones(nivel.ctx(), calc::TBase::Principal, "DatosRev");
    for (revisiones->First(); !revisiones->Eof(); revisiones->Next()) {
      revisiones->Edit();
      revisiones.Campo("TOTAL_MAT")
          .SetAsFloat(SumaPorClaves(nivel.ctx(), "RepuRev", "TOT_MATERIAL",
                                    {{"COD_REV", std::int32_t(revisiones.Campo("CODIGO").AsInteger())}}));
      revisiones->Post();
    }
  }
  const TCopiaPorClaves tipos(nivel.ctx(), "TipoVehi", {"TIPO_VEHI"}, {"CODIGO"});
  TTareasPorNombre tareas(nivel, "TareasMantto");
  calc::TTabla mantto(nivel.ctx(), calc::TBase::Principal, "Mantenimiento");
  calc::TTabla repuestos(nivel.ctx(), calc::TBase::Principal, "RepuMantto");
  calc::TTabla horas(nivel.ctx(), calc::TBase::Principal, "HorasRepMantto");
  calc::TTabla realizadas(nivel.ctx(), calc::TBase::Principal, "TareasManttoRealizadas");
  calc::TTabla intervalos(nivel.ctx(), calc::TBase::Principal, "IntervalosMantto");
  // Starts with the intervals already in the table, so a revision of a known type, make and model
  // adds none.
  std::set<std::string> hay_intervalo;
  for (intervalos->First(); !intervalos->Eof(); intervalos->Next())
    hay_intervalo.insert(ClaveIntervalo(intervalos.Campo("S_TAREA").Value(), intervalos.Campo("MARCA").Value(),
                                        intervalos.Campo("MODELO").Value()));

  calc::TConsulta datos(nivel.ctx(), calc::TBase::Principal, {"Select * From DatosRev", "Order By CODIGO"});
  for (engine::TEngineQuery& r = datos.Abrir(); !r.Eof(); r.Next()) {
    mantto->Append();
    Asignar(r, mantto.t(),
            {{"MATRICULA", "MATRICULA"}, {"FECHA", "FECHA_REV"}, {"KILOMETROS", "KM_REV"}, {"HORAS", "HORAS_REV"},
             {"FACTURA", "FACTURA"}, {"MARCA", "MARCA"}, {"MODELO", "MODELO"}, {"S_MARCA", "S_MARCA"},
             {"S_MODELO", "S_MODELO"}, {"S_MATRICULA", "S_MATRICULA"}, {"S_TALLER", "S_TALLER"}, {"ANVERSO", "ANVERSO"},
             {"REVERSO", "REVERSO"}, {"COD_UNIDAD", "COD_UNIDAD"}, {"S_TIPOVEHI", "S_TIPOVEHI"},
             {"S_EMPRESA", "S_EMPRESA"}, {"TALLER", "I_TALLER"}});
    const std::string observaciones = TextoDe(r, "OBSERVACIONES");
    const std::string trabajo = TextoDe(r, "TRABAJO");
    // Both texts are joined by a carriage return, observations first; one alone is stored without
    // the separator. When both are empty the field is not touched.
    if (!observaciones.empty() || !trabajo.empty())
      mantto.Campo("OBSERVACIONES")
          .SetAsString(observaciones.empty() ? trabajo : trabajo.empty() ? observaciones : observaciones + "\r" + trabajo);
    // The revision brings the vehicle type as text, so its code is looked up in TipoVehi by that
    // text.
    tipos.Asignar(r, {"S_TIPOVEHI"}, mantto.t(), {{"TIPO_VEHI", "CODIGO"}});
    // Labour plus material: 120 and 80 give 200.
    EscribirMoneda(mantto.Campo("TOTAL_MANTTO"), LeerMonedaCero(r.FieldByName("TOTAL_MOB")) +
                                                     LeerMonedaCero(r.FieldByName("TOTAL_MAT")));
    MarcarPrueba(mantto.t());
    mantto->Post();
    // The children take the code the posted record received.
    const std::int64_t codigo = mantto.Campo("CODIGO").AsLargeInt();

    if (con_lineas) {
      calc::TConsulta lineas(nivel.ctx(), calc::TBase::Principal, {"Select * From RepuRev", "Where Cod_Rev = :CodRev"});
      lineas.Param("CodRev").SetAsInteger(r.FieldByName("CODIGO").AsInteger());
      for (engine::TEngineQuery& p = lineas.Abrir(); !p.Eof(); p.Next()) {
        repuestos->Append();
        // The listed fields stay out of the copy by equal names. The old CODIGO must not follow
        // the line into its new table, COD_MANTTO is the new record's, and the tax and total come
        // from fields with other names in RepuRev.
        calc::CopiarCamposIguales(p, repuestos.t(), {"CODIGO", "COD_MANTTO", "IMPUESTOS", "TOTAL", "fPrueba"});
        repuestos.Campo("COD_MANTTO").SetAsLargeInt(codigo);
        Asignar(p, repuestos.t(), {{"IMPUESTOS", "TOT_IMPUESTOS"}, {"TOTAL", "TOT_MATERIAL"}});
        MarcarPrueba(repuestos.t());
        repuestos->Post();
      }
    }
    // A revision whose labour total is zero or less gets no labour line.
    if (LeerMonedaCero(r.FieldByName("TOTAL_MOB")) > 0) {
      horas->Append();
      Asignar(r, horas.t(),
              {{"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "S_MATRICULA"}, {"FECHA", "FECHA_REV"},
               {"NOTAS", "OBSERVACIONES"}, {"PRECIO_HORA", "PRECIO_MOB"}, {"TIPO_IMPUESTO", "TIPO_IMPUESTO"},
               {"IMPORTE", "IMPORTE_MOB"}, {"IMPUESTOS", "IMPUESTOS_MOB"}, {"TOTAL", "TOTAL_MOB"},
               {"TIPO_DESCUENTO", "TIPO_DESCTO_MOB"}, {"DESCUENTO", "DESCUENTO_MOB"},
               {"BASE_IMPONIBLE", "BASE_IMPO_MOB"}, {"HORAS_TRABAJO", "HORAS_MOB"}});
      horas.Campo("COD_MANTTO").SetAsLargeInt(codigo);
      MarcarPrueba(horas.t());
      horas->Post();
    }
    // A revision without type has no task to record.
    const std::string tipo = TextoDe(r, "TIPO_REV");
    if (!tipo.empty()) {
      const std::int64_t tarea = tareas.Codigo(tipo);
      AnotarRealizada(realizadas, r, {{"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "S_MATRICULA"}, {"FECHA", "FECHA_REV"}},
                      tarea, tipo, codigo);
      // The insertion succeeds only the first time a key is seen, so the lowest CODIGO decides the
      // interval. If revisions 4 and 9 share type, make and model, only 4 creates a row, even when
      // 9 gives other distances or dates.
      if (hay_intervalo.insert(ClaveIntervalo(engine::TValue(tipo), r.FieldByName("MARCA").Value(),
                                              r.FieldByName("MODELO").Value()))
              .second) {
        intervalos->Append();
        Asignar(r, intervalos.t(),
                {{"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "S_MATRICULA"}, {"MARCA", "MARCA"}, {"MODELO", "MODELO"},
                 {"S_MARCA", "S_MARCA"}, {"S_MODELO", "S_MODELO"}, {"TAREA", "I_TIPO_REV"}, {"S_TAREA", "TIPO_REV"}});
        // The interval is the next reading less the one at this revision: 60000 - 45000 = 15000
        // km. Without a next reading the field is left unset, and the same holds for days and
        // hours below.
        if (const engine::TField* km = Valor160(r, "KM_PROX_REV"))
          intervalos.Campo("INTERVALOKM").SetAsFloat(km->AsFloat() - calc::Numero(r.FieldByName("KM_REV")));
        // Dates are subtracted as day numbers and rounded to whole days, so a time of day leaves
        // no fraction: 45180 - 45000.4 = 179.6 is stored as 180.
        if (const engine::TField* fecha = Valor160(r, "FECHA_PROX_REV"))
          intervalos.Campo("INTERVALODIAS")
              .SetAsFloat(std::nearbyint(fecha->AsFloat() - calc::Numero(r.FieldByName("FECHA_REV"))));
        if (const engine::TField* h = Valor160(r, "HORAS_PROX_REV"))
          intervalos.Campo("INTERVALOHORAS")
              .SetAsFloat(std::nearbyint(h->AsFloat() - calc::Numero(r.FieldByName("HORAS_REV"))));
        MarcarPrueba(intervalos.t());
        intervalos->Post();
      }
    }
    nivel.Punto();
  }
}

void ExtrasAMantenimiento(TNivelEnCurso& nivel) {
  // Extras that no longer say which vehicle and article they were for
  // have nothing to become: the level only stamps.
  if (!ExisteCampo(nivel.ctx(), "Extras", "MATRICULA") || !ExisteCampo(nivel.ctx(), "Extras", "ARTICULO")) return;
  // An extra is read here with its vehicle code only, so the plate, unit, make and type come from
  // this lookup. MATRICULA must be among its fields, because AnotarRealizada also takes the plate
  // text from it.
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas",
                                  {"MATRICULA", "COD_UNIDAD", "MARCA", "MODELO", "TIPO_VEHI", "S_MARCA", "S_MODELO",
                                   "S_EMPRESA", "S_TIPOVEHI"});
  TTareasPorNombre tareas(nivel, "OtrasTareasMantto");
  calc::TTabla mantto(nivel.ctx(), calc::TBase::Principal, "Mantenimiento");
  calc::TTabla realizadas(nivel.ctx(), calc::TBase::Principal, "OtrasTarManttoReali");
  calc::TTabla repuestos(nivel.ctx(), calc::TBase::Principal, "RepuMantto");
  calc::TConsulta extras(nivel.ctx(), calc::TBase::Principal, {"Select * From Extras", "Order By CODIGO"});
  for (engine::TEngineQuery& x = extras.Abrir(); !x.Eof(); x.Next()) {
    const auto importe = LeerMonedaCero(x.FieldByName("IMPORTE"));
    const auto impuestos = LeerMonedaCero(x.FieldByName("IMPUESTOS"));
    mantto->Append();
    mantto.Campo("MATRICULA").Assign(x.FieldByName("MATRICULA"));
    vehiculos.Asignar(x.FieldByName("MATRICULA").Value(), mantto.t(), kVehiculoMantto);
    Asignar(x, mantto.t(), {{"FECHA", "FECHA"}, {"FACTURA", "FACTURA"}, {"OBSERVACIONES", "OBSERVACIONES"},
                            {"ANVERSO", "ANVERSO"}, {"REVERSO", "REVERSO"}});
    // The record's total adds the tax to the amount: 100 and 21 give 121.
    EscribirMoneda(mantto.Campo("TOTAL_MANTTO"), importe + impuestos);
    MarcarPrueba(mantto.t());
    mantto->Post();
    const std::int64_t codigo = mantto.Campo("CODIGO").AsLargeInt();
    const std::string articulo = TextoDe(x, "ARTICULO");
    // There is no test for an empty article here, unlike the revisions' type: such extras ask for
    // a task with an empty name, and within a run they share its code.
    const std::int64_t tarea = tareas.Codigo(articulo);
    AnotarRealizada(realizadas, x, {{"MATRICULA", "MATRICULA"}, {"FECHA", "FECHA"}}, tarea, articulo, codigo, &vehiculos);
    repuestos->Append();
    Asignar(x, repuestos.t(), {{"MATRICULA", "MATRICULA"}, {"REPUESTOS", "ARTICULO"}, {"CANTIDAD", "CANTIDAD"},
                               {"FECHA", "FECHA"}});
    repuestos.Campo("COD_ARTICULO").SetAsLargeInt(tarea);
    repuestos.Campo("COD_MANTTO").SetAsLargeInt(codigo);
    const auto cantidad = LeerMonedaCero(x.FieldByName("CANTIDAD"));
    // Without a positive quantity PRECIO is left unset, which also keeps the division from having
    // a zero divisor.
    if (cantidad > 0)
      EscribirMoneda(repuestos.Campo("PRECIO"),
                     app::shell::Moneda(app::shell::Real(importe - impuestos) / app::shell::Real(cantidad)));
    EscribirMoneda(repuestos.Campo("IMPORTE"), importe);
    EscribirMoneda(repuestos.Campo("IMPUESTOS"), impuestos);
    EscribirMoneda(repuestos.Campo("BASE_IMPONIBLE"), importe);
    EscribirMoneda(repuestos.Campo("TOTAL"), importe + impuestos);
    MarcarPrueba(repuestos.t());
    repuestos->Post();
    nivel.Punto();
  }
}

void OtrosServiciosAMantenimiento(TNivelEnCurso& nivel) {
  // Services that no longer say which vehicle they were for, or parts
  // lines that no longer say their service, have nothing to become: the
  // level only stamps.
  if (!ExisteCampo(nivel.ctx(), "OtrosGastos", "MATRICULA") ||
      !ExisteCampo(nivel.ctx(), "RepuOtrosServ", "COD_OTROS_SERV"))
    return;
  {
    // The totals are posted before the query over the same table opens, because the loop below
    // reads TOTAL_MAT from it. The block also ends this table's life first and frees its name for
    // the query.
    calc::TTabla servicios(nivel.ctx(), calc::TBase::Principal, "OtrosGastos");
    for (servicios->First(); !servicios->Eof(); servicios->Next()) {
      servicios->Edit();
      servicios.Campo("TOTAL_MAT")
          .SetAsFloat(SumaPorClaves(nivel.ctx(), "RepuOtrosServ", "TOTAL",
                                    {{"COD_OTROS_SERV", std::int32_t(servicios.Campo("CODIGO").AsInteger())}}));
      servicios->Post();
    }
  }
  // The plate text and the unit are left out of this lookup, as the service row carries its own.
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas",
                                  {"MARCA", "MODELO", "TIPO_VEHI", "S_MARCA", "S_MODELO", "S_EMPRESA", "S_TIPOVEHI"});
  TTareasPorNombre tareas(nivel, "OtrasTareasMantto");
  calc::TTabla mantto(nivel.ctx(), calc::TBase::Principal, "Mantenimiento");
  calc::TTabla realizadas(nivel.ctx(), calc::TBase::Principal, "OtrasTarManttoReali");
  calc::TTabla repuestos(nivel.ctx(), calc::TBase::Principal, "RepuMantto");
  calc::TTabla horas(nivel.ctx(), calc::TBase::Principal, "HorasRepMantto");
  calc::TConsulta servicios(nivel.ctx(), calc::TBase::Principal, {"Select * From OtrosGastos", "Order By CODIGO"});
  for (engine::TEngineQuery& s = servicios.Abrir(); !s.Eof(); s.Next()) {
    mantto->Append();
    Asignar(s, mantto.t(), {{"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "MATRICULA_S"}, {"COD_UNIDAD", "COD_UNIDAD"},
                            {"FECHA", "FECHA"}, {"FACTURA", "FACTURA"}, {"OBSERVACIONES", "NOTAS"},
                            {"ANVERSO", "ANVERSO"}, {"REVERSO", "REVERSO"}, {"KILOMETROS", "KILOMETROS"}});
    vehiculos.Asignar(s.FieldByName("MATRICULA").Value(), mantto.t(), kVehiculoMantto);
    // Zero or negative hours are not carried over; the new record's HORAS then stays unset.
    if (calc::Numero(s.FieldByName("HORAS")) > 0) mantto.Campo("HORAS").Assign(s.FieldByName("HORAS"));
    EscribirMoneda(mantto.Campo("TOTAL_MANTTO"), LeerMonedaCero(s.FieldByName("TOTAL_MOB")) +
                                                     LeerMonedaCero(s.FieldByName("TOTAL_MAT")));
    MarcarPrueba(mantto.t());
    mantto->Post();
    const std::int64_t codigo = mantto.Campo("CODIGO").AsLargeInt();
    const std::string servicio = TextoDe(s, "SERVICIO_S");
    const std::int64_t tarea = tareas.Codigo(servicio);
    AnotarRealizada(realizadas, s, {{"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "MATRICULA_S"}, {"FECHA", "FECHA"}}, tarea,
                    servicio, codigo);
    calc::TConsulta lineas(nivel.ctx(), calc::TBase::Principal,
                           {"Select * From RepuOtrosServ", "Where Cod_Otros_Serv = :CodOtrosServ"});
    lineas.Param("CodOtrosServ").SetAsInteger(s.FieldByName("CODIGO").AsInteger());
    for (engine::TEngineQuery& p = lineas.Abrir(); !p.Eof(); p.Next()) {
      repuestos->Append();
      calc::CopiarCamposIguales(p, repuestos.t(), {"CODIGO", "COD_MANTTO", "IMPORTE", "IMPUESTOS", "TOTAL", "fPrueba"});
      repuestos.Campo("COD_MANTTO").SetAsLargeInt(codigo);
      // IMPORTE was kept out of the copy above and is worked out again: 3 units at 12.50 give
      // 37.50. If the source lacks either field, IMPORTE stays unset.
      if (p.FindField("CANTIDAD") != nullptr && p.FindField("PRECIO") != nullptr)
        EscribirMoneda(repuestos.Campo("IMPORTE"), app::shell::Producto(LeerMonedaCero(p.FieldByName("CANTIDAD")),
                                                                        LeerMonedaCero(p.FieldByName("PRECIO"))));
      Asignar(p, repuestos.t(), {{"IMPUESTOS", "TOT_IMPUESTOS"}, {"TOTAL", "TOT_MATERIAL"}});
      MarcarPrueba(repuestos.t());
      repuestos->Post();
    }
    // One labour line with the service's own labour.
    if (LeerMonedaCero(s.FieldByName("TOTAL_MOB")) > 0) {
      horas->Append();
      // The labour figures are carried over as stored, under their new names; nothing is
      // recalculated.
      Asignar(s, horas.t(),
              {{"MATRICULA", "MATRICULA"}, {"S_MATRICULA", "MATRICULA_S"}, {"FECHA", "FECHA"},
               {"HORAS_TRABAJO", "HORAS_MOB"}, {"PRECIO_HORA", "PRECIO_MOB"}, {"IMPORTE", "IMPORTE_MOB"},
               {"TIPO_DESCUENTO", "TIPO_DESCTO_MOB"}, {"DESCUENTO", "DESCUENTO_MOB"}, {"BASE_IMPONIBLE", "BASE_IMPO_MOB"},
               {"TIPO_IMPUESTO", "TIPO_IMPUESTO"}, {"IMPUESTOS", "IMPUESTOS_MOB"}, {"TOTAL", "TOTAL_MOB"}});
      horas.Campo("COD_MANTTO").SetAsLargeInt(codigo);
      MarcarPrueba(horas.t());
      horas->Post();
    }
    nivel.Punto();
  }
}

}  // namespace migracion
