/*
 * Upgrade steps that complete fuel, control, maintenance and route rows from the master tables.
 * Lookups go by code (TCopiaPorCodigo) to fetch names, or by text (TCopiaPorTexto) to recover a
 * code from a stored name. Rows are written either by the copying helpers and loops that test for
 * a match first, or by Recorrer102, which posts every row. Several steps write the same fields, so
 * order decides the final value: S_EMPRESA on HojasRuta is set from the sheet's company by
 * EmpresaHojasRuta and later from its vehicle by TiempoHojasRuta.
 */
#include "app/migration/niveles_102_125.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"

namespace migracion {
namespace {

using app::shell::LeerMonedaCero;

// Suits changes made of several independent parts, where one missing lookup must not stop the
// others. The row is already in edit when arreglo runs and is posted after it, so arreglo should
// neither post nor move the table.
template <typename F>
void Recorrer102(const TNivelEnCurso& nivel, std::string_view tabla, F&& arreglo) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    arreglo(t);
    t->Post();
    nivel.Punto();
  }
}

// Walks a table and, for each row whose text field names a row of the
// copy, assigns the pairs.
void CopiarPorTexto(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view clave,
                    const TCopiaPorTexto& copia, const TAsignaciones& asignaciones) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    // The match is tested before Edit, so rows with an unknown text are not posted or counted.
    if (copia.Buscar(t.Campo(clave)) == nullptr) continue;
    t->Edit();
    copia.Asignar(t.Campo(clave), t.t(), asignaciones);
    t->Post();
    nivel.Punto();
  }
}

// Shared by the steps for control data and for notices: the table passed in must have the
// vehicle's code in MATRICULA and the three fields written here.
void EmpresaEstadoControles(const TNivelEnCurso& nivel, std::string_view tabla) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"EMPRESA", "S_EMPRESA", "ESTADO_VEHI"});
  CopiarPorCodigo(nivel, tabla, "MATRICULA", vehiculos,
                  {{"EMPRE_MATRI", "EMPRESA"}, {"S_EMPRE_MATRI", "S_EMPRESA"}, {"ESTADO_VEHI", "ESTADO_VEHI"}});
}

}  // namespace

// Writes the same fuel name and vehicle type as CombustibleSalidasCombus and adds the brand and
// model texts. Fuel and vehicle need a walk each because their keys differ.
void DatosSalidasCombus(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo combustibles(nivel.ctx(), "Combustibles", {"COMBUSTIBLE"});
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"TIPO_VEHI", "S_MARCA", "S_MODELO"});
  CopiarPorCodigo(nivel, "SaleCombus", "COMBUSTIBLE", combustibles, {{"S_COMBUSTIBLE", "COMBUSTIBLE"}});
  CopiarPorCodigo(nivel, "SaleCombus", "MATRICULA", vehiculos,
                  {{"TIPO_VEHI", "TIPO_VEHI"}, {"S_MARCA", "S_MARCA"}, {"S_MODELO", "S_MODELO"}});
}

void TotalEntradasCombus(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo combustibles(nivel.ctx(), "Combustibles", {"COMBUSTIBLE"});
  TTasas tasas(nivel.ctx());
  Recorrer102(nivel, "EntraCombus", [&](calc::TTabla& t) {
    combustibles.Asignar(t.Campo("COMBUSTIBLE").Value(), t.t(), {{"S_COMBUSTIBLE", "COMBUSTIBLE"}});
    // The total is the base, its tax and IMP_DESCARGA, which is added untaxed: 1000 at 1.20 with
    // 10 percent tax and 30 of IMP_DESCARGA gives 1200 + 120 + 30 = 1350.
    const app::shell::TCurrency importe =
        app::shell::Producto(LeerMonedaCero(t.Campo("CANTIDAD")), LeerMonedaCero(t.Campo("PRECIO_INICIAL")));
    app::shell::EscribirMoneda(
        t.Campo("TOTAL"), importe +
                              app::shell::Porcentaje(importe, tasas.Impuesto(calc::Entero(t.Campo("TIPO_IMPUESTO")))) +
                              LeerMonedaCero(t.Campo("IMP_DESCARGA")));
  });
}

void MatriculaCaducaControles(TNivelEnCurso& nivel) {
  // The notice's MATRICULA is a vehicle code; the plate it leads to is stored beside it in
  // S_MATRICULA.
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  CopiarPorCodigo(nivel, "CaducaControles", "MATRICULA", vehiculos, {{"S_MATRICULA", "MATRICULA"}});
}

void EmpreServDatosControles(TNivelEnCurso& nivel) {
  const TCopiaPorTexto empresas(nivel.ctx(), "EmpreServ", "EMPRESA", {"CODIGO"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "DatosControles");
  for (t->First(); !t->Eof(); t->Next()) {
    // A code already present is kept, even if it disagrees with the name; the name is consulted
    // just where the code is null.
    if (!t.Campo("EMPRE_SERV").IsNull() || empresas.Buscar(t.Campo("S_EMPRE_SERV")) == nullptr) continue;
    t->Edit();
    empresas.Asignar(t.Campo("S_EMPRE_SERV"), t.t(), {{"EMPRE_SERV", "CODIGO"}});
    t->Post();
    nivel.Punto();
  }
}

void MarcaModelos(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo marcas(nivel.ctx(), "Marcas", {"MARCA"});
  CopiarPorCodigo(nivel, "Modelos", "CODMARCA", marcas, {{"S_MARCA", "MARCA"}});
}

// Vehicle and workshop are filled in separate walks, so maintenance with an unknown vehicle can
// still receive its workshop's name. In Mantenimiento TALLER is a code, in Talleres it is the
// name.
void MatriculaTallerMantenimiento(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  CopiarPorCodigo(nivel, "Mantenimiento", "MATRICULA", vehiculos, {{"S_MATRICULA", "MATRICULA"}});
  const TCopiaPorCodigo talleres(nivel.ctx(), "Talleres", {"TALLER"});
  CopiarPorCodigo(nivel, "Mantenimiento", "TALLER", talleres, {{"S_TALLER", "TALLER"}});
}

void EmpresasVehiculoControles(TNivelEnCurso& nivel) {
  // One copy of the vehicles serves both walks: control data takes the service company pair and
  // notices take the EMPRE_MATRI pair.
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas",
                                  {"EMPRE_SERV", "S_EMPRE_SERV", "EMPRE_MATRI", "S_EMPRE_MATRI"});
  // EMPRE_SERV is also what EmpreServDatosControles fills by name, so running after that step lets
  // the vehicle's company replace the one found there.
  CopiarPorCodigo(nivel, "DatosControles", "MATRICULA", vehiculos,
                  {{"EMPRE_SERV", "EMPRE_SERV"}, {"S_EMPRE_SERV", "S_EMPRE_SERV"}});
  CopiarPorCodigo(nivel, "CaducaControles", "MATRICULA", vehiculos,
                  {{"EMPRE_MATRI", "EMPRE_MATRI"}, {"S_EMPRE_MATRI", "S_EMPRE_MATRI"}});
}

void EmpresaEstadoDatosControles(TNivelEnCurso& nivel) { EmpresaEstadoControles(nivel, "DatosControles"); }
void EmpresaEstadoCaducaControles(TNivelEnCurso& nivel) { EmpresaEstadoControles(nivel, "CaducaControles"); }

void EstadoRutasPorMatricula(TNivelEnCurso& nivel) {
  const TCopiaPorTexto vehiculos(nivel.ctx(), "Matriculas", "MATRICULA", {"ESTADO_VEHI"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "HojasRuta");
  for (t->First(); !t->Eof(); t->Next()) {
    // The sheet's vehicle code read as text against the plates.
    if (t.Campo("MATRICULA").IsNull()) continue;
    const std::string texto = std::to_string(t.Campo("MATRICULA").AsLargeInt());
    if (vehiculos.Buscar(texto) == nullptr) continue;
    t->Edit();
    vehiculos.Asignar(texto, t.t(), {{"ESTADO_VEHI", "ESTADO_VEHI"}});
    t->Post();
    nivel.Punto();
  }
}

void VehiculoHistoRutas(TNivelEnCurso& nivel) {
  // Here the plate text is the key and the code is the result, the opposite of the plate copies
  // above: S_MATRICULA finds the vehicle and MATRICULA receives its CODIGO.
  const TCopiaPorTexto vehiculos(nivel.ctx(), "Matriculas", "MATRICULA", {"CODIGO", "MARCA", "MODELO"});
  CopiarPorTexto(nivel, "HistoRutas", "S_MATRICULA", vehiculos,
                 {{"MATRICULA", "CODIGO"}, {"MARCA", "MARCA"}, {"MODELO", "MODELO"}});
}

void ConductorEmpresaHistoRutas(TNivelEnCurso& nivel) {
  const TCopiaPorTexto personas(nivel.ctx(), "Conductores", "CONDUCTOR", {"CODIGO"});
  const TCopiaPorTexto empresas(nivel.ctx(), "Empresas", "EMPRESA", {"CODIGO"});
  // Driver and company are looked up independently, so a row may gain one code without the other;
  // CopiarPorTexto would tie the whole row to a single text.
  Recorrer102(nivel, "HistoRutas", [&](calc::TTabla& t) {
    personas.Asignar(t.Campo("S_CONDUCTOR"), t.t(), {{"CONDUCTOR", "CODIGO"}});
    empresas.Asignar(t.Campo("S_EMPRESA"), t.t(), {{"EMPRESA", "CODIGO"}});
  });
}

void EmpresaHojasRuta(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo empresas(nivel.ctx(), "Empresas", {"EMPRESA"});
  CopiarPorCodigo(nivel, "HojasRuta", "EMPRESA", empresas, {{"S_EMPRESA", "EMPRESA"}});
}

// Treats current control data and its history in two walks that share the control type and service
// company lookups. They differ in where the company name comes from and in how the tax rate is
// read, and the history also receives its vehicle's company.
void DatosTipoControl(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo controles(nivel.ctx(), "Controles", {"CONTROL"});
  const TCopiaPorTexto servicios(nivel.ctx(), "EmpreServ", "EMPRESA", {"CODIGO"});
  const TCopiaPorCodigo impuestos(nivel.ctx(), "Impuestos", {"IMPUESTOS"});
  TTasas tasas(nivel.ctx());
  Recorrer102(nivel, "DatosControles", [&](calc::TTabla& t) {
    controles.Asignar(t.Campo("TIPO_CONTROL").Value(), t.t(), {{"S_TIPO_CONTROL", "CONTROL"}});
    // Goes by the name whether or not the row already has a code, unlike EmpreServDatosControles.
    servicios.Asignar(t.Campo("S_EMPRE_SERV"), t.t(), {{"EMPRE_SERV", "CODIGO"}});
    app::shell::EscribirMoneda(t.Campo("I_TIPO_IMPUESTO"), tasas.Impuesto(calc::Entero(t.Campo("TIPO_IMPUESTO"))));
  });
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"EMPRESA", "S_EMPRESA"});
  Recorrer102(nivel, "HistoControles", [&](calc::TTabla& t) {
    controles.Asignar(t.Campo("TIPO_CONTROL").Value(), t.t(), {{"S_TIPO_CONTROL", "CONTROL"}});
    // Older history rows kept the service company's name in S_EMPRESA.
    if (const engine::TField* empresa = t->FindField("S_EMPRESA")) t.Campo("S_EMPRE_SERV").Assign(*empresa);
    servicios.Asignar(t.Campo("S_EMPRE_SERV"), t.t(), {{"EMPRE_SERV", "CODIGO"}});
    // The vehicle's company goes to the EMPRE_MATRI pair, which keeps it apart from the service
    // company set just above.
    vehiculos.Asignar(t.Campo("MATRICULA").Value(), t.t(), {{"EMPRE_MATRI", "EMPRESA"}, {"S_EMPRE_MATRI", "S_EMPRESA"}});
    impuestos.Asignar(t.Campo("TIPO_IMPUESTO").Value(), t.t(), {{"I_TIPO_IMPUESTO", "IMPUESTOS"}});
  });
}

// Each part has its own condition: distances need a final reading, working time needs an arrival,
// and the vehicle's texts are applied regardless of both.
void TiempoHojasRuta(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"S_CONDUCTOR", "S_EMPRESA", "S_REMOLQUE"});
  Recorrer102(nivel, "HojasRuta", [&](calc::TTabla& t) {
    // A sheet without a final reading is still open, and subtracting would give a negative
    // distance. With KM_INICIO 1200 and KM_FIN 1450, RECORRIDO is 250. The vehicle's reading also
    // decides whether the trailer's distance is written.
    if (calc::Entero(t.Campo("KM_FIN")) > 0) {
      t.Campo("RECORRIDO").SetAsInteger(calc::Entero(t.Campo("KM_FIN")) - calc::Entero(t.Campo("KM_INICIO")));
      t.Campo("RECORRIDO_REMOL")
          .SetAsInteger(calc::Entero(t.Campo("KM_FIN_REMOL")) - calc::Entero(t.Campo("KM_INI_REMOL")));
    }
    const double llegada = calc::Numero(t.Campo("HORA_LLEGA"));
    // The difference is stored in the unit of the two time fields, without conversion; with no
    // arrival, HORAS_TRAB keeps its value.
    if (llegada > 0) t.Campo("HORAS_TRAB").SetAsFloat(llegada - calc::Numero(t.Campo("HORA_SALE")));
    vehiculos.Asignar(t.Campo("MATRICULA").Value(), t.t(),
                      {{"S_CONDUCTOR", "S_CONDUCTOR"}, {"S_EMPRESA", "S_EMPRESA"}, {"S_REMOLQUE", "S_REMOLQUE"}});
  });
}

}  // namespace migracion
