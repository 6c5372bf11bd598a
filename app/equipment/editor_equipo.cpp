/*
 * Edits the register entry of one machine in Equipos1. The working values live in d_, filled by
 * the constructor and changed by the pick methods, while abierto_ keeps the values last loaded or
 * saved for Cambiado. Aceptar checks the required fields and calls Guardar, which tests the plate
 * and writes the row within one unit of work. The five catalogue choices share one table of
 * definitions, so loading, picking and saving treat them alike.
 */
#include "app/equipment/editor_equipo.h"

#include <cmath>
#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_table.h"

namespace equipos {

namespace {

using calc::Ansi;
using calc::TBase;
using calc::TConsulta;
using calc::Texto;

struct TDefCatalogo {
  const char* tabla;
  const char* campo;
  const char* codigo;    // the Equipos1 fields
  const char* s_codigo;
  // Longest text kept, in characters. Elegir and Guardar both cut to it, so a picked text is shown
  // as it will be stored.
  int ancho;
  TEleccion TDatosEquipo::*eleccion;
};

// The enum value is the index into defs, so the rows must stand in the order of TCatalogoEquipo. A
// new catalogue needs a row here and an entry in kCatalogos, or loading and saving pass it by.
const TDefCatalogo& Def(TCatalogoEquipo c) {
  static const TDefCatalogo defs[] = {
      {"Empresas", "EMPRESA", "EMPRESA", "S_EMPRESA", 30, &TDatosEquipo::Empresa},
      {"TiposEqui", "EQUIPO", "TIPO_EQUI", "S_TIPO_EQUI", 40, &TDatosEquipo::Tipo},
      {"MarcasEqui", "MARCA", "MARCA_EQUI", "S_MARCA_EQUI", 20, &TDatosEquipo::Marca},
      {"ModelosEqui", "MODELO", "MODELO_EQUI", "S_MODELO_EQUI", 20, &TDatosEquipo::Modelo},
      {"LocaEqui", "LOCALIZACION", "LOCALIZACION", "S_LOCALIZACION", 40, &TDatosEquipo::Localizacion},
  };
  return defs[static_cast<int>(c)];
}
constexpr TCatalogoEquipo kCatalogos[] = {TCatalogoEquipo::Empresa, TCatalogoEquipo::Tipo, TCatalogoEquipo::Marca,
                                          TCatalogoEquipo::Modelo, TCatalogoEquipo::Localizacion};

void PonerTexto(engine::TDataSet& f, const char* campo, const QString& v) { f.FieldByName(campo).SetAsString(Ansi(v)); }

}  // namespace

// Lists the vehicles that can be chosen as carrier, leaving out those in state 3. The query sets
// no order, so callers must not count on one.
std::vector<TVehiculoPortador> VehiculosPortadores(const calc::CalcContext& ctx) {
  std::vector<TVehiculoPortador> v;
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Matricula, Cod_Unidad Into Memory BdTabla from Matriculas", "Where Estado_Vehi <> '3'"});
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    v.push_back({calc::Entero(r.Fields(0)), Texto(r.Fields(1)), Texto(r.Fields(2))});
  }
  return v;
}

TEditorEquipo::TEditorEquipo(const calc::CalcContext& ctx) : ctx_(ctx) {}

TEditorEquipo::TEditorEquipo(const calc::CalcContext& ctx, int equipo) : ctx_(ctx), equipo_(equipo) {
  calc::TTabla t(ctx_, TBase::Principal, "Equipos1");
  if (!t->Locate("CODIGO", engine::TValue(equipo))) throw std::runtime_error("El equipo no existe");
  for (TCatalogoEquipo c : kCatalogos) {
    const TDefCatalogo& def = Def(c);
    d_.*def.eleccion = {calc::Entero(t.Campo(def.codigo)), Texto(t.Campo(def.s_codigo))};
  }
  d_.Matricula = Texto(t.Campo("MATRI_EQUI"));
  d_.CodEquipo = Texto(t.Campo("COD_EQUIPO"));
  d_.FechaAlta = calc::Fecha(t.Campo("FECHA_ALTA"));
  d_.Horas = calc::Numero(t.Campo("HORAS_TRABAJO"));
  d_.Vehiculo = calc::Entero(t.Campo("MATRI_VEHI"));
  d_.MatriVehi = Texto(t.Campo("S_MATRI_VEHI"));
  d_.CodUnidadVehi = Texto(t.Campo("COD_UNIDAD_VEHI"));
  // A null field counts as false and is tested before AsBoolean is asked.
  d_.UsaCombus = !t.Campo("USA_COMBUS").IsNull() && t.Campo("USA_COMBUS").AsBoolean();
  d_.Estado = Texto(t.Campo("ESTADO_EQUI"));
  if (d_.Estado.isEmpty()) d_.Estado = QStringLiteral("0");  // saved as "0" anyway
  d_.DatosTec = Texto(t.Campo("DATOS_TEC"));
  d_.Notas = Texto(t.Campo("NOTAS"));
  matricula_original_ = d_.Matricula;
  // Copied after an empty state has become "0", so that replacement does not count as a change by
  // the user.
  abierto_ = d_;
}

// A code of zero or less, or one the catalogue does not hold, leaves e empty, and so clears the
// previous choice.
void TEditorEquipo::Elegir(TCatalogoEquipo catalogo, int codigo) {
  const TDefCatalogo& def = Def(catalogo);
  TEleccion e;
  if (codigo > 0) {
    TConsulta q(ctx_, TBase::Principal,
                {std::string("Select ") + def.campo + " From " + def.tabla, "Where Codigo = :Codigo"});
    q.Param("Codigo").SetAsInteger(codigo);
    engine::TEngineQuery& r = q.Abrir();
    if (!r.IsEmpty()) e = {codigo, Texto(r.Fields(0)).left(def.ancho)};
  }
  d_.*def.eleccion = e;
}

// The three vehicle fields are cleared first and filled only when the row is found, so they never
// mix two vehicles.
void TEditorEquipo::ElegirVehiculo(int vehiculo) {
  d_.Vehiculo = 0;
  d_.MatriVehi.clear();
  d_.CodUnidadVehi.clear();
  if (vehiculo <= 0) return;
  TConsulta q(ctx_, TBase::Principal, {"Select Matricula, Cod_Unidad From Matriculas", "Where Codigo = :Codigo"});
  q.Param("Codigo").SetAsInteger(vehiculo);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return;
  d_.Vehiculo = vehiculo;
  d_.MatriVehi = Texto(r.Fields(0));
  d_.CodUnidadVehi = Texto(r.Fields(1));
}

bool TEditorEquipo::AceptarHabilitado() const {
  if (!Anadiendo()) return true;
  // The texts are tested, not the codes, so a catalogue row with an empty name does not satisfy
  // the rule. Trimming serves this test only; the plate is saved as typed.
  return !d_.Tipo.Texto.isEmpty() && !d_.Marca.Texto.isEmpty() && !d_.Modelo.Texto.isEmpty() &&
         !d_.Matricula.trimmed().isEmpty();
}

bool TEditorEquipo::Cambiado() const {
  const TDatosEquipo& a = abierto_;
  // Hours are compared in whole hundredths, which hides floating-point noise: 10.001 and 10.004
  // both give 1000 and are equal, while 10.01 gives 1001 and is a change.
  const auto centesimas = [](double v) { return std::llround(v * 100); };
  const auto codigo = [](const TEleccion& e) { return e.Codigo; };
  return d_.Matricula != a.Matricula || d_.CodEquipo != a.CodEquipo ||
         codigo(d_.Empresa) != codigo(a.Empresa) || codigo(d_.Tipo) != codigo(a.Tipo) ||
         codigo(d_.Marca) != codigo(a.Marca) || codigo(d_.Modelo) != codigo(a.Modelo) ||
         codigo(d_.Localizacion) != codigo(a.Localizacion) || d_.FechaAlta != a.FechaAlta ||
         centesimas(d_.Horas) != centesimas(a.Horas) || d_.Vehiculo != a.Vehiculo ||
         d_.MatriVehi != a.MatriVehi || d_.CodUnidadVehi != a.CodUnidadVehi || d_.UsaCombus != a.UsaCombus ||
         d_.Estado != a.Estado || d_.DatosTec != a.DatosTec || d_.Notas != a.Notas;
}

bool TEditorEquipo::MatriculaDuplicada() const {
  const QString& matricula = d_.Matricula;
  // An unchanged plate is accepted without a search, so a machine that already shares its plate
  // with another can still be edited.
  if (!Anadiendo() && matricula == matricula_original_) return false;
  TConsulta q(ctx_, TBase::Principal, {"Select Codigo, Matri_Equi Into Memory BdTabla from Equipos1"});
  const std::string buscada = Ansi(matricula);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    // The machine's own row is skipped by code. The comparison is exact, so "AB-1" and "ab-1" are
    // different plates.
    if (calc::Entero(r.Fields(0)) != equipo_ && r.Fields(1).AsString() == buscada) return true;
  }
  return false;
}

bool TEditorEquipo::Aceptar() {
  if (!AceptarHabilitado()) return false;
  if (!Guardar()) {
    AvisarMatriculaDuplicada();
    return false;
  }
  return true;
}

// Told once the transaction is over: a message waiting for the user holds
// nothing open on the server.
void TEditorEquipo::AvisarMatriculaDuplicada() {
  common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("La Matrícula ya existe"),
                         common::TipoMensaje::Atencion);
}

bool TEditorEquipo::Guardar() {
  // Opened before the duplicate check so that the check and the write belong to the same unit. A
  // return or an exception before Confirmar leaves it unconfirmed.
  calc::TUnidadTrabajo uow(ctx_);
  if (MatriculaDuplicada()) return false;
  // The carrier's state as a number; 0 without one.
  int estado_vehi = 0;
  // The state is read again at saving, not kept from the pick. Text that is not a number gives 0,
  // as does a vehicle no longer found.
  if (d_.Vehiculo > 0) {
    TConsulta q(ctx_, TBase::Principal, {"Select Estado_Vehi From Matriculas", "Where Codigo = :Codigo"});
    q.Param("Codigo").SetAsInteger(d_.Vehiculo);
    engine::TEngineQuery& r = q.Abrir();
    if (!r.IsEmpty()) estado_vehi = Texto(r.Fields(0)).toInt();
  }

  calc::TTabla t(ctx_, TBase::Principal, "Equipos1");
  if (Anadiendo()) {
    t->Append();
    t.Campo("FECHA_CREAREG").SetAsFloat(calc::DiaMotor(ctx_.Hoy()));
  } else {
    // The row is located again because it may have been deleted since the constructor read it.
    if (!t->Locate("CODIGO", engine::TValue(equipo_))) throw std::runtime_error("El equipo no existe");
    t->Edit();
  }
  engine::TDataSet& f = t.t();
  for (TCatalogoEquipo c : kCatalogos) {
    const TDefCatalogo& def = Def(c);
    const TEleccion& e = d_.*def.eleccion;
    f.FieldByName(def.codigo).SetAsInteger(e.Codigo);
    PonerTexto(f, def.s_codigo, e.Texto.left(def.ancho));
  }
  PonerTexto(f, "MATRI_EQUI", d_.Matricula);
  PonerTexto(f, "COD_EQUIPO", d_.CodEquipo);
  if (d_.FechaAlta.isValid()) {
    f.FieldByName("FECHA_ALTA").SetAsFloat(calc::DiaMotor(d_.FechaAlta));
  } else {
    f.FieldByName("FECHA_ALTA").Clear();
  }
  f.FieldByName("HORAS_TRABAJO").SetAsFloat(d_.Horas);
  if (d_.Vehiculo > 0) {
    f.FieldByName("MATRI_VEHI").SetAsInteger(d_.Vehiculo);
  } else {
    f.FieldByName("MATRI_VEHI").Clear();
  }
  PonerTexto(f, "S_MATRI_VEHI", d_.MatriVehi);
  PonerTexto(f, "COD_UNIDAD_VEHI", d_.CodUnidadVehi);
  f.FieldByName("I_ESTADO_VEHI").SetAsInteger(estado_vehi);
  f.FieldByName("USA_COMBUS").SetAsBoolean(d_.UsaCombus);
  PonerTexto(f, "ESTADO_EQUI", d_.Estado.isEmpty() ? QStringLiteral("0") : d_.Estado.left(1));
  PonerTexto(f, "DATOS_TEC", d_.DatosTec);
  PonerTexto(f, "NOTAS", d_.Notas);
  f.FieldByName("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // No code is set above, so a new machine's code comes from the table and is read after Post.
  const int codigo = calc::Entero(t.Campo("CODIGO"));
  // The hook runs with the row posted but not confirmed, so an exception from it stops the save.
  if (TrasGrabar) TrasGrabar();
  uow.Confirmar();
  // The editor's own state changes only after Confirmar. If an earlier step throws, equipo_, the
  // original plate and the snapshot still describe the situation before the attempt.
  equipo_ = codigo;
  matricula_original_ = d_.Matricula;
  abierto_ = d_;
  return true;
}

}  // namespace equipos
