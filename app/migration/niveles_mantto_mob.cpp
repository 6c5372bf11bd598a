#include "app/migration/niveles_mantto_mob.h"

#include <map>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_claves.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"
#include "app/migration/niveles_051_076.h"
#include "app/shell/line_money.h"

namespace migracion {
namespace {

using app::shell::EscribirMoneda;
using app::shell::LeerMonedaCero;
using app::shell::TCurrency;

// Parts lines: their money from quantity x price at the rates of their
// codes.
void TotalLineasRepuMantto(const TNivelEnCurso& nivel, TTasas& tasas) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "RepuMantto");
  for (t->First(); !t->Eof(); t->Next()) {
    const auto linea = DineroCantidadPrecio(tasas, t.t());
    // A line without quantity or price keeps the money it holds.
    if (linea.Importe <= 0) continue;
    t->Edit();
    // The whole block, so that the line's amounts agree with its total.
    app::shell::EscribirBloque(t.t(), linea);
    t->Post();
    nivel.Punto();
  }
}

// One labour line per record with a labour amount: an hour at the
// record's hourly price (its amount when it has none), its tax code.
void LineasManoObra(const TNivelEnCurso& nivel, TTasas& tasas) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, "HorasRepMantto");
  if (!lineas->IsEmpty()) return;
  calc::TConsulta mantto(nivel.ctx(), calc::TBase::Principal, {"Select * From Mantenimiento", "Where IMPORTE_MO > 0"});
  for (engine::TEngineQuery& m = mantto.Abrir(); !m.Eof(); m.Next()) {
    lineas->Append();
    lineas.Campo("FECHA").Assign(m.FieldByName("FECHA"));
    lineas.Campo("COD_MANTTO").Assign(m.FieldByName("CODIGO"));
    lineas.Campo("MATRICULA").Assign(m.FieldByName("MATRICULA"));
    vehiculos.Asignar(m.FieldByName("MATRICULA").Value(), lineas.t(), {{"S_MATRICULA", "MATRICULA"}});
    // The hour fields of older lines are gone: a new line has 1 hour.
    const TCurrency horas = app::shell::Unidades(1);
    const TCurrency precio = LeerMonedaCero(m.FieldByName("PRECIO_MOB")) > 0 ? LeerMonedaCero(m.FieldByName("PRECIO_MOB"))
                                                                              : LeerMonedaCero(m.FieldByName("IMPORTE_MO"));
    EscribirMoneda(lineas.Campo("HORAS_TRABAJO"), horas);
    EscribirMoneda(lineas.Campo("PRECIO_HORA"), precio);
    lineas.Campo("TIPO_IMPUESTO").Assign(m.FieldByName("TIPO_IMPUESTO"));
    // No discount code: no discount.
    app::shell::EscribirBloque(
        lineas.t(), app::shell::LineMoney(horas, precio, TCurrency{0}, tasas.Impuesto(calc::Entero(m.FieldByName("TIPO_IMPUESTO")))));
    MarcarPrueba(lineas.t());
    lineas->Post();
    nivel.Punto();
  }
}

// The sums of a record's lines, and its first line's price.
struct TSumasLineas {
  TCurrency horas = 0, importe = 0, descuento = 0, base = 0, impuestos = 0, total = 0;
  engine::TValue primer_precio;
};

std::map<std::int64_t, TSumasLineas> SumarLineas(const TNivelEnCurso& nivel, std::string_view tabla,
                                                 std::string_view campo_precio) {
  std::map<std::int64_t, TSumasLineas> sumas;
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal);
  q.Linea("Select * From " + std::string(tabla)).Linea("Order By CODIGO");
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    if (r.FieldByName("COD_MANTTO").IsNull()) continue;
    const auto [s, nueva] = sumas.try_emplace(r.FieldByName("COD_MANTTO").AsLargeInt());
    if (nueva) s->second.primer_precio = r.FieldByName(campo_precio).Value();
    if (const engine::TField* horas = r.FindField("HORAS_TRABAJO")) s->second.horas += LeerMonedaCero(*horas);
    s->second.importe += LeerMonedaCero(r.FieldByName("IMPORTE"));
    s->second.descuento += LeerMonedaCero(r.FieldByName("DESCUENTO"));
    s->second.base += LeerMonedaCero(r.FieldByName("BASE_IMPONIBLE"));
    s->second.impuestos += LeerMonedaCero(r.FieldByName("IMPUESTOS"));
    s->second.total += LeerMonedaCero(r.FieldByName("TOTAL"));
  }
  return sumas;
}

// The records' labour and material from their lines: the sums of all of
// them (a record keeps the fields of a kind it has no line of).
void TotalesDeLineas(const TNivelEnCurso& nivel) {
  const auto mano_obra = SumarLineas(nivel, "HorasRepMantto", "PRECIO_HORA");
  const auto material = SumarLineas(nivel, "RepuMantto", "PRECIO");
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "Mantenimiento");
  for (t->First(); !t->Eof(); t->Next()) {
    const std::int64_t codigo = t.Campo("CODIGO").AsLargeInt();
    const auto mob = mano_obra.find(codigo);
    const auto mat = material.find(codigo);
    if (mob == mano_obra.end() && mat == material.end()) continue;
    t->Edit();
    if (mob != mano_obra.end()) {
      t.Campo("PRECIO_MOB").SetValue(mob->second.primer_precio);
      EscribirMoneda(t.Campo("HORAS_TRABAJO"), mob->second.horas);
      EscribirMoneda(t.Campo("IMPORTE_MO"), mob->second.importe);
      EscribirMoneda(t.Campo("DESCUENTO"), mob->second.descuento);
      EscribirMoneda(t.Campo("BASE_IMPO_MOB"), mob->second.base);
      EscribirMoneda(t.Campo("IMPUESTOS_MOB"), mob->second.impuestos);
      EscribirMoneda(t.Campo("TOTAL_MOB"), mob->second.total);
    }
    if (mat != material.end()) {
      EscribirMoneda(t.Campo("IMPORTE_MAT"), mat->second.importe);
      EscribirMoneda(t.Campo("DESCUENTO_MAT"), mat->second.descuento);
      EscribirMoneda(t.Campo("BASEIMPO_MAT"), mat->second.base);
      EscribirMoneda(t.Campo("IMPUESTOS_MAT"), mat->second.impuestos);
      EscribirMoneda(t.Campo("TOTAL_MAT"), mat->second.total);
    }
    t->Post();
    nivel.Punto();
  }
}

// A record's material as its parts line (edited when it has one): the
// task lines as the text, one unit at the record's material amount.
void MigrarMaterialMantto(calc::TTabla& repuestos, const engine::TDataSet& mantto) {
  if (repuestos->Locate("COD_MANTTO", mantto.FieldByName("CODIGO").Value())) {
    repuestos->Edit();
  } else {
    repuestos->Append();
    MarcarPrueba(repuestos.t());
  }
  repuestos.Campo("FECHA").Assign(mantto.FieldByName("FECHA"));
  repuestos.Campo("MATRICULA").Assign(mantto.FieldByName("MATRICULA"));
  repuestos.Campo("COD_MANTTO").Assign(mantto.FieldByName("CODIGO"));
  std::string texto = repuestos.Campo("REPUESTOS").AsString();
  for (const std::string& linea : Lineas(mantto.FieldByName("TAREA").AsString())) texto += ", " + linea;
  EscribirTextoCortado(repuestos.Campo("REPUESTOS"), texto);
  repuestos.Campo("CANTIDAD").SetAsInteger(1);
  Asignar(mantto, repuestos.t(), {{"PRECIO", "IMPORTE"}, {"BASE_IMPONIBLE", "IMPORTE"}, {"IMPUESTOS", "IMPUESTOS_MAT"}});
  EscribirMoneda(repuestos.Campo("TOTAL"),
                 LeerMonedaCero(mantto.FieldByName("IMPUESTOS_MAT")) + LeerMonedaCero(mantto.FieldByName("BASEIMPO_MAT")));
  repuestos->Post();
}

// The records' material from their material amount, their plate text,
// and their material parts line.
void MaterialRegistros(const TNivelEnCurso& nivel) {
  // Without the records' material amount there is no material to move:
  // the records and their parts lines keep theirs.
  const bool con_importe = ExisteCampo(nivel.ctx(), "Mantenimiento", "IMPORTE");
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  calc::TTabla repuestos(nivel.ctx(), calc::TBase::Principal, "RepuMantto");
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "Mantenimiento");
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    Asignar(t.t(), t.t(), {{"IMPORTE_MAT", "IMPORTE"}, {"BASEIMPO_MAT", "IMPORTE"}});
    EscribirMoneda(t.Campo("TOTAL_MAT"), LeerMonedaCero(t.Campo("BASEIMPO_MAT")) + LeerMonedaCero(t.Campo("IMPUESTOS_MAT")));
    const bool con_vehiculo = vehiculos.Asignar(t.Campo("MATRICULA").Value(), t.t(), {{"S_MATRICULA", "MATRICULA"}});
    if (con_vehiculo && con_importe) MigrarMaterialMantto(repuestos, t.t());
    t->Post();
    nivel.Punto();
  }
}

// Breakdown parts lines: base, tax and total from quantity x price at the
// rates of their codes (a line without either keeps its money).
void DineroRepuAverias(const TNivelEnCurso& nivel, TTasas& tasas) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "RepuAverias");
  for (t->First(); !t->Eof(); t->Next()) {
    const auto linea = DineroCantidadPrecio(tasas, t.t());
    if (linea.Importe <= 0) continue;
    t->Edit();
    EscribirMoneda(t.Campo("BASE_IMPONIBLE"), linea.BaseImponible);
    EscribirMoneda(t.Campo("IMPUESTOS"), linea.Impuestos);
    EscribirMoneda(t.Campo("TOTAL"), linea.Total);
    t->Post();
    nivel.Punto();
  }
}

// External work: the labour base from its amount (only positive amounts
// unless `todas`).
void BaseRepExterna(const TNivelEnCurso& nivel, bool todas) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "RepExterna");
  for (t->First(); !t->Eof(); t->Next()) {
    if (!todas && LeerMonedaCero(t.Campo("IMPORTE_MOB")) <= 0) continue;
    t->Edit();
    t.Campo("BASE_IMPONIBLE_MOB").Assign(t.Campo("IMPORTE_MOB"));
    t->Post();
    nivel.Punto();
  }
}

void ManoObra(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  BorrarTodo(nivel, "HorasRepMantto");
  TotalLineasRepuMantto(nivel, tasas);
  LineasManoObra(nivel, tasas);
  TotalesDeLineas(nivel);
}

}  // namespace

void ManoObraMantenimiento(TNivelEnCurso& nivel) { ManoObra(nivel); }

void MaterialMantenimiento(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  MaterialRegistros(nivel);
  BaseRepExterna(nivel, false);
  DineroRepuAverias(nivel, tasas);
  TareasRealizadas(nivel);
}

void ManoObraMaterialMantenimiento(TNivelEnCurso& nivel) {
  ManoObra(nivel);
  MaterialRegistros(nivel);
  BaseRepExterna(nivel, true);
  // Breakdown parts lines: the base is the stored amount.
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "RepuAverias");
  for (t->First(); !t->Eof(); t->Next()) {
    if (t.Campo("IMPORTE").IsNull()) continue;
    t->Edit();
    t.Campo("BASE_IMPONIBLE").Assign(t.Campo("IMPORTE"));
    EscribirMoneda(t.Campo("TOTAL"), LeerMonedaCero(t.Campo("IMPORTE")) + LeerMonedaCero(t.Campo("IMPUESTOS")));
    t->Post();
    nivel.Punto();
  }
  TareasRealizadas(nivel);
}

}  // namespace migracion
