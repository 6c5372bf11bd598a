/*
 * Brings the rows of the main database up to date, one function per migration level, by a direct
 * SQL statement, by walking a table row by row, or both. Functions that fill fields from another
 * table first load a lookup copy of it, keyed by code or by text values, and then write the
 * matching rows. Field pairs name the destination first and the source second. Some levels build
 * on others: VaciarIntervalosMantto empties the table that IntervalosPorVehiculo fills, and
 * TextoFamiliaSalidas reads the family code that FamiliaSalidas writes.
 */
#include "app/migration/niveles_025_049.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_claves.h"
#include "app/migration/copia_por_codigo.h"
#include "app/shell/line_money.h"

namespace migracion {
namespace {

using app::shell::LeerMonedaCero;

// Trims spaces at both ends but leaves tabs and inner spaces. Text made only of spaces returns
// empty before substr, which would throw if given npos as its start. For "  AB " the start is 2
// and the last non-space is 3, so 3 - 2 + 1 = 2 characters are kept.
std::string Recortar025(const std::string& texto) {
  const auto inicio = texto.find_first_not_of(' ');
  if (inicio == std::string::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

// A row's key values as one text (an empty field counts as a value of its
// own), for the "is it there already" checks.
std::string Clave025(const engine::TDataSet& fila, std::initializer_list<std::string_view> campos) {
  std::string clave;
  for (const std::string_view campo : campos) {
    const engine::TField& f = fila.FieldByName(campo);
    // The null mark keeps a null apart from an empty text. The separator after each value keeps
    // neighbours apart: without it "1" then "23" and "12" then "3" would both read "123".
    clave += f.IsNull() ? std::string("\x01") : f.AsString();
    clave += '\x1f';
  }
  return clave;
}

}  // namespace

// Only an exact 0 is deleted; a row whose minimum is null does not satisfy the comparison and
// stays.
void StockMinimoSinMinimo(TNivelEnCurso& nivel) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Delete from StockMinRep", "Where Stock_Minimo = :StockMin"});
  q.Param("StockMin").SetAsFloat(0);
  q.Ejecutar();
}

void RellenarEmpreServ(TNivelEnCurso& nivel) {
  // Names already known, first those of the catalogue and then those appended during the walk.
  std::set<std::string> empresas;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Select EMPRESA From EmpreServ"});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      if (!r.FieldByName("EMPRESA").IsNull()) empresas.insert(r.FieldByName("EMPRESA").AsString());
  }
  calc::TTabla catalogo(nivel.ctx(), calc::TBase::Principal, "EmpreServ");
  calc::TTabla controles(nivel.ctx(), calc::TBase::Principal, "DatosControles");
  for (controles->First(); !controles->Eof(); controles->Next()) {
    const engine::TField& texto = controles.Campo("S_EMPRE_SERV");
    // The insert both tests and records the name, so a company named by several control rows is
    // appended once.
    if (texto.IsNull() || !empresas.insert(texto.AsString()).second) continue;
    catalogo->Append();
    EscribirTextoCortado(catalogo.Campo("EMPRESA"), texto.AsString());
    MarcarPrueba(catalogo.t());
    catalogo->Post();
    // The name is read back as stored, since the written text may have been cut to the field.
    // Recording that form too stops a later control row carrying the short name from appending it
    // again.
    empresas.insert(catalogo.Campo("EMPRESA").AsString());
    controles->Edit();
    // The link is taken after the catalogue's Post, while its cursor is still on the new company.
    controles.Campo("EMPRE_SERV").Assign(catalogo.Campo("CODIGO"));
    controles->Post();
    nivel.Punto();
  }
}

// The two tables use MATRICULA differently: in Matriculas it is the plate text, in HistoRuedas the
// vehicle's code, with the plate in S_MATRICULA. The match is made on the text and the code is
// written.
void VehiculoHistoRuedas(TNivelEnCurso& nivel) {
  const TCopiaPorClaves vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"}, {"CODIGO"});
  EnlazarConCopia(nivel, "HistoRuedas", vehiculos, {"S_MATRICULA"}, {{"MATRICULA", "CODIGO"}});
}

void EquipoDatosEpi(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo equipos(nivel.ctx(), "EquiposEpi", {"EQUIPO"});
  CopiarPorCodigo(nivel, "DatosEpi", "COD_EQUIPO", equipos, {{"S_EQUIPO", "EQUIPO"}});
}

// Only null states change; a vehicle with another value keeps it, so running this again alters
// nothing.
void EstadoVehiculoVacio(TNivelEnCurso& nivel) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal,
                    {"Update Matriculas Set ESTADO_VEHI = '0'", "Where ESTADO_VEHI is null"});
  q.Ejecutar();
}

// The vehicle is reached in two steps: MATRICULA of the reading is a trailer code, and that
// trailer's COD_MATRI is the vehicle. A reading with MATRICULA 7, whose trailer 7 has COD_MATRI
// 31, gets COD_REMOL 31 if vehicle 31 exists. When either step fails the reading is left
// untouched.
void RemolqueKmRemolques(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo remolques(nivel.ctx(), "Remolques", {"COD_MATRI"});
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"CODIGO"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "KmRemolques");
  calc::TTabla remolque(nivel.ctx(), calc::TBase::Principal, "Remolques");
  for (t->First(); !t->Eof(); t->Next()) {
    if (!remolques.Tiene(t.Campo("MATRICULA").Value()) || !remolque->Locate("CODIGO", t.Campo("MATRICULA").Value()))
      continue;
    const engine::TValue vehiculo = remolque.Campo("COD_MATRI").Value();
    if (!vehiculos.Tiene(vehiculo)) continue;
    t->Edit();
    vehiculos.Asignar(vehiculo, t.t(), {{"COD_REMOL", "CODIGO"}});
    t->Post();
    nivel.Punto();
  }
}

void VaciarIntervalosMantto(TNivelEnCurso& nivel) {
  BorrarTodo(nivel, "IntervalosMantto");
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Delete from Intervalos", "Where TAREA_S is null"});
  q.Ejecutar();
}

// Works in two passes whose order matters. The first writes vehicle code, plate, type and texts
// into Intervalos; the second copies those finished rows into IntervalosMantto, so swapping them
// would copy intervals without their vehicle.
void IntervalosPorVehiculo(TNivelEnCurso& nivel) {
  const TCopiaPorClaves vehiculos(nivel.ctx(), "Matriculas", {"MARCA", "MODELO"},
                                  {"CODIGO", "MATRICULA", "TIPO_VEHI", "S_TIPOVEHI", "S_MARCA", "S_MODELO"});
  EnlazarConCopia(nivel, "Intervalos", vehiculos, {"MARCA", "MODELO"},
                  {{"MATRICULA", "CODIGO"},
                   {"S_MATRICULA", "MATRICULA"},
                   {"TIPO_VEHI", "TIPO_VEHI"},
                   {"S_TIPOVEHI", "S_TIPOVEHI"},
                   {"S_MARCA", "S_MARCA"},
                   {"S_MODELO", "S_MODELO"}});
  calc::TTabla por_vehiculo(nivel.ctx(), calc::TBase::Principal, "IntervalosMantto");
  // Keys of the per-vehicle intervals present before the copy; each new one joins them below.
  std::set<std::string> hay;
  for (por_vehiculo->First(); !por_vehiculo->Eof(); por_vehiculo->Next())
    hay.insert(Clave025(por_vehiculo.t(), {"MARCA", "MODELO", "TAREA", "MATRICULA"}));
  calc::TTabla intervalos(nivel.ctx(), calc::TBase::Principal, "Intervalos");
  for (intervalos->First(); !intervalos->Eof(); intervalos->Next()) {
    // This covers rows already in the table and repeats within Intervalos. Two intervals with
    // brand 2, model 5, task 9 and vehicle 14 share a key, so the second is skipped even if its
    // kilometres or months differ.
    if (!hay.insert(Clave025(intervalos.t(), {"MARCA", "MODELO", "TAREA", "MATRICULA"})).second) continue;
    por_vehiculo->Append();
    Asignar(intervalos.t(), por_vehiculo.t(),
            {{"MARCA", "MARCA"},
             {"MODELO", "MODELO"},
             {"TAREA", "TAREA"},
             {"S_TAREA", "TAREA_S"},
             {"INTERVALOKM", "INTERVALOKM"},
             {"INTERVALOMESES", "INTERVALOMESES"},
             {"INTERVALODIAS", "INTERVALODIAS"},
             {"INTERVALOHORAS", "INTERVALOHORAS"},
             {"TIPO_VEHI", "TIPO_VEHI"},
             {"MATRICULA", "MATRICULA"},
             {"S_MARCA", "S_MARCA"},
             {"S_MODELO", "S_MODELO"},
             {"S_TIPOVEHI", "S_TIPOVEHI"}});
    MarcarPrueba(por_vehiculo.t());
    por_vehiculo->Post();
    nivel.Punto();
  }
}

// A breakdown whose vehicle is not in Matriculas is skipped whole, so its total is not
// recalculated either.
void MatriculaTotalAverias(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "Averias");
  for (t->First(); !t->Eof(); t->Next()) {
    if (!vehiculos.Tiene(t.Campo("MATRICULA").Value())) continue;
    t->Edit();
    vehiculos.Asignar(t.Campo("MATRICULA").Value(), t.t(), {{"S_MATRICULA", "MATRICULA"}});
    // The total is labour plus material plus external work: 100, 50 and 20 give 170. Any earlier
    // total is replaced.
    app::shell::EscribirMoneda(t.Campo("TOTAL_REP"), LeerMonedaCero(t.Campo("TOTAL_MOB")) +
                                                         LeerMonedaCero(t.Campo("TOTAL_MAT")) +
                                                         LeerMonedaCero(t.Campo("TOTAL_REP_EXT")));
    t->Post();
    nivel.Punto();
  }
}

// Lines are appended without looking for existing ones, so a second run would add them again.
void RepExternaAverias(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo talleres(nivel.ctx(), "Talleres", {"TALLER"});
  calc::TTabla externa(nivel.ctx(), calc::TBase::Principal, "RepExterna");
  // The condition leaves out breakdowns whose external amount is null as well as those with 0.
  calc::TConsulta averias(nivel.ctx(), calc::TBase::Principal,
                          {"Select CODIGO, MATRICULA, TALLER, TOTAL_REP_EXT From Averias", "Where TOTAL_REP_EXT > 0"});
  for (engine::TEngineQuery& a = averias.Abrir(); !a.Eof(); a.Next()) {
    externa->Append();
    externa.Campo("MATRICULA").Assign(a.FieldByName("MATRICULA"));
    externa.Campo("COD_AVERIA").Assign(a.FieldByName("CODIGO"));
    externa.Campo("TALLER").Assign(a.FieldByName("TALLER"));
    talleres.Asignar(a.FieldByName("TALLER").Value(), externa.t(), {{"S_TALLER", "TALLER"}});
    // The breakdown's external work is the line's amount, so its total
    // carries it.
    const auto importe = LeerMonedaCero(a.FieldByName("TOTAL_REP_EXT"));
    app::shell::EscribirMoneda(externa.Campo("IMPORTE_MOB"), importe);
    // With the tax at 0 the line adds up: an external amount of 250 gives 250 of labour, 0 of tax
    // and a total of 250.
    app::shell::EscribirMoneda(externa.Campo("IMPUESTOS_MOB"), 0);
    app::shell::EscribirMoneda(externa.Campo("TOTAL"), importe);
    MarcarPrueba(externa.t());
    externa->Post();
    nivel.Punto();
  }
}

void HorasTrabajoEquipos(TNivelEnCurso& nivel) {
  // Each equipment's last work by date (the last of a day by code).
  std::map<std::int64_t, engine::TValue> ultimas;
  {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal,
                      {"Select CODIGO, COD_EQUIPO, FECHA_INI, HORAS_ACTUAL From TrabajosEqui", "Order By FECHA_INI, CODIGO"});
    // Rows come in ascending date and code, and each assignment overwrites the one before, so the
    // last work remains. Works of 300 and later 340 hours leave 340. Dropping the order would
    // leave an arbitrary reading.
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      if (!r.FieldByName("COD_EQUIPO").IsNull())
        ultimas[r.FieldByName("COD_EQUIPO").AsLargeInt()] = r.FieldByName("HORAS_ACTUAL").Value();
  }
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "Equipos1");
  for (t->First(); !t->Eof(); t->Next()) {
    const auto ultima = ultimas.find(t.Campo("CODIGO").AsLargeInt());
    // Equipment without any work keeps the hours it had.
    if (ultima == ultimas.end()) continue;
    t->Edit();
    t.Campo("HORAS_TRABAJO").SetValue(ultima->second);
    t->Post();
    nivel.Punto();
  }
}

void TipoMatriculaSalidasCombus(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"S_TIPOVEHI", "MATRICULA"});
  CopiarPorCodigo(nivel, "SaleCombus", "MATRICULA", vehiculos,
                  {{"S_TIPO_VEHI", "S_TIPOVEHI"}, {"S_MATRICULA", "MATRICULA"}});
}

// The delete goes first so that plates are copied only to the rows that remain.
void HorasAveriasSinAveria(TNivelEnCurso& nivel) {
  calc::TConsulta borrar(nivel.ctx(), calc::TBase::Principal, {"Delete from HorasRepAver", "Where COD_AVERIA = 0"});
  borrar.Ejecutar();
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"MATRICULA"});
  CopiarPorCodigo(nivel, "HorasRepAver", "MATRICULA", vehiculos, {{"S_MATRICULA", "MATRICULA"}});
}

// Matches by article name, not by code, and brings both the family code and its text.
void FamiliaSalidas(TNivelEnCurso& nivel) {
  const TCopiaPorClaves articulos(nivel.ctx(), "StockRep", {"ARTICULO"}, {"GRUPO", "S_GRUPO"});
  EnlazarConCopia(nivel, "SalidaRep", articulos, {"ARTICULO"},
                  {{"GRUPO_REPU", "GRUPO"}, {"S_GRUPO_REPU", "S_GRUPO"}});
}

// Goes by the family code held in the issue itself, so it needs GRUPO_REPU filled beforehand.
void TextoFamiliaSalidas(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo familias(nivel.ctx(), "GruposRepu", {"GRUPO"});
  CopiarPorCodigo(nivel, "SalidaRep", "GRUPO_REPU", familias, {{"S_GRUPO_REPU", "GRUPO"}});
}

// Goes by article code and replaces the family text, price and rate the issue had with the
// article's present ones. With the default rounding a rate of 10.5 becomes 10 and 11.5 becomes 12.
// Issues with no article code, or one not found, are left as they are.
void FamiliaPrecioImpuestoSalidas(TNivelEnCurso& nivel) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "SalidaRep");
  calc::TTabla articulo(nivel.ctx(), calc::TBase::Principal, "StockRep");
  for (t->First(); !t->Eof(); t->Next()) {
    const engine::TField& codigo = t.Campo("COD_ARTICULO");
    if (codigo.IsNull() || !articulo->Locate("CODIGO", codigo.Value())) continue;
    t->Edit();
    EscribirTextoCortado(t.Campo("S_GRUPO_REPU"), Recortar025(articulo.Campo("S_GRUPO").AsString()));
    t.Campo("PRECIO").Assign(articulo.Campo("PRECIO"));
    // The rate as the nearest whole number, halves to even.
    t.Campo("TIPO_IMPUESTO").SetAsInteger(int(std::nearbyint(calc::Numero(articulo.Campo("IMPUESTOS")))));
    t->Post();
    nivel.Punto();
  }
}

void CombustiblesPorVehiculo(TNivelEnCurso& nivel) {
  calc::TConsulta borrar(nivel.ctx(), calc::TBase::Principal, {"Delete from DatosTec", "Where MATRICULA is null"});
  borrar.Ejecutar();
  // Without the technical data's fuel there is nothing to rebuild the
  // vehicles' fuels from: they are kept as they are.
  if (!ExisteCampo(nivel.ctx(), "DatosTec", "COMBUSTIBLE")) return;
  // Emptied only after the field check, because the early return must leave the existing fuels in
  // place.
  BorrarTodo(nivel, "CombusVehi");
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"CODIGO", "MATRICULA", "COD_UNIDAD", "COMBUS_PROPIO"});
  const TCopiaPorCodigo combustibles(nivel.ctx(), "Combustibles", {"CODIGO", "COMBUSTIBLE"});
  calc::TTabla combus_vehi(nivel.ctx(), calc::TBase::Principal, "CombusVehi");
  std::set<std::int64_t> con_combustible;
  // No order is asked for, so with several valid rows for one vehicle the first the database
  // returns wins.
  calc::TConsulta datos(nivel.ctx(), calc::TBase::Principal, {"Select MATRICULA, COMBUSTIBLE From DatosTec"});
  for (engine::TEngineQuery& d = datos.Abrir(); !d.Eof(); d.Next()) {
    const engine::TValue vehiculo = d.FieldByName("MATRICULA").Value();
    const engine::TValue combustible = d.FieldByName("COMBUSTIBLE").Value();
    if (!vehiculos.Tiene(vehiculo) || !combustibles.Tiene(combustible)) continue;
    // The vehicle is recorded only after both codes are found. A first row with an unknown fuel
    // therefore does not use up its turn, and a later row with a known fuel can still supply it.
    if (!con_combustible.insert(d.FieldByName("MATRICULA").AsLargeInt()).second) continue;
    combus_vehi->Append();
    vehiculos.Asignar(vehiculo, combus_vehi.t(),
                      {{"MATRICULA", "CODIGO"}, {"S_MATRICULA", "MATRICULA"}, {"COD_UNIDAD", "COD_UNIDAD"},
                       {"COMBUS_PROPIO", "COMBUS_PROPIO"}});
    combustibles.Asignar(combustible, combus_vehi.t(), {{"COD_COMBUS", "CODIGO"}, {"COMBUSTIBLE", "COMBUSTIBLE"}});
    // These texts may come with padding from their source tables; nulls are skipped so that they
    // do not turn into empty texts.
    for (const char* campo : {"S_MATRICULA", "COD_UNIDAD", "COMBUSTIBLE"}) {
      engine::TField& texto = combus_vehi.Campo(campo);
      if (!texto.IsNull()) texto.SetAsString(Recortar025(texto.AsString()));
    }
    // At most one fuel per vehicle is rebuilt, so its position is 1.
    combus_vehi.Campo("ORDEN_COMBUS").SetAsInteger(1);
    MarcarPrueba(combus_vehi.t());
    combus_vehi->Post();
    nivel.Punto();
  }
}

// The update must precede the copy: the rows it sets to 1 then get their fuel name along with the
// rest.
void PrimerCombustible(TNivelEnCurso& nivel) {
  calc::TConsulta uno(nivel.ctx(), calc::TBase::Principal,
                      {"Update Combustible Set COMBUSTIBLE1 = 1", "Where COMBUSTIBLE1 is null or COMBUSTIBLE1 = 0"});
  uno.Ejecutar();
  const TCopiaPorCodigo combustibles(nivel.ctx(), "Combustibles", {"COMBUSTIBLE"});
  CopiarPorCodigo(nivel, "Combustible", "COMBUSTIBLE1", combustibles, {{"S_COMBUSTIBLE1", "COMBUSTIBLE"}});
}

}  // namespace migracion
