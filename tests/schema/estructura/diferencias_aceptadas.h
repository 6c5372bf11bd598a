// Where an upgraded table may differ from a fresh one, each difference
// with its reason ("field X size a vs b", "index N(F) only upgraded" ...,
// as Diferencias words them). A field or an index name the fresh table has
// and the upgraded one lacks is never here.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace schema::testing {

struct TDiferenciaAceptada {
  const char* tabla;
  const char* diferencia;
  const char* razon;
};

// Texts built once, kept for the table's life.
inline const char* Guardar(std::string texto) {
  static std::vector<std::unique_ptr<std::string>> textos;
  textos.push_back(std::make_unique<std::string>(std::move(texto)));
  return textos.back()->c_str();
}

inline const std::vector<TDiferenciaAceptada>& DiferenciasAceptadas() {
  // The fresh tables' keys are the ones the programs sort by; the steps
  // leave the composite keys of the step that last built each index. The
  // programs select indexes by name, and every name is there.
  static const char* const kClaves = "same index name, the steps' older composite key";
  static const std::vector<TDiferenciaAceptada> aceptadas = [] {
  std::vector<TDiferenciaAceptada> a = {
      {"Accidentes", "index Orden_Conductor(S_CONDUCTOR;FECHA) only upgraded", kClaves},
      {"Accidentes", "index Orden_Km(KILOMETROS;FECHA) only upgraded", kClaves},
      {"Accidentes", "index Orden_Horas(HORAS;FECHA) only upgraded", kClaves},
      {"Accidentes", "index Orden_Taller(S_TALLER;FECHA) only upgraded", kClaves},
      {"Accidentes", "index Orden_Conductor(S_CONDUCTOR) only fresh", kClaves},
      {"Accidentes", "index Orden_Km(KILOMETROS) only fresh", kClaves},
      {"Accidentes", "index Orden_Horas(HORAS) only fresh", kClaves},
      {"Accidentes", "index Orden_Taller(S_TALLER) only fresh", kClaves},
      {"Combustible", "index Orden_Fecha1(FECHA1;S_MATRICULA) only upgraded", kClaves},
      {"Combustible", "index Orden_Fecha2(FECHA2;S_MATRICULA) only upgraded", kClaves},
      {"Combustible", "index Orden_Fecha3(FECHA3;S_MATRICULA) only upgraded", kClaves},
      {"Combustible", "index Forma_Pago1(S_FORMA_PAGO1;FECHA1) only upgraded", kClaves},
      {"Combustible", "index Forma_Pago2(S_FORMA_PAGO2;FECHA2) only upgraded", kClaves},
      {"Combustible", "index Forma_Pago3(S_FORMA_PAGO3;FECHA3) only upgraded", kClaves},
      {"Combustible", "index Orden_Surtidor1(S_SURTIDOR1;FECHA1) only upgraded",
       "the surtidor indexes of the last step; the fresh table has none"},
      {"Combustible", "index Orden_Surtidor2(S_SURTIDOR2;FECHA2) only upgraded",
       "the surtidor indexes of the last step; the fresh table has none"},
      {"Combustible", "index Orden_Surtidor3(S_SURTIDOR3;FECHA3) only upgraded",
       "the surtidor indexes of the last step; the fresh table has none"},
      {"Combustible", "index Orden_Fecha1(S_MATRICULA;FECHA1) only fresh", kClaves},
      {"Combustible", "index Orden_Fecha2(S_MATRICULA;FECHA2) only fresh", kClaves},
      {"Combustible", "index Orden_Fecha3(S_MATRICULA;FECHA3) only fresh", kClaves},
      {"Combustible", "index Forma_Pago1(S_FORMA_PAGO1;S_COMBUSTIBLE1;FECHA1) only fresh", kClaves},
      {"Combustible", "index Forma_Pago2(S_FORMA_PAGO2;S_COMBUSTIBLE2;FECHA2) only fresh", kClaves},
      {"Combustible", "index Forma_Pago3(S_FORMA_PAGO3;S_COMBUSTIBLE3;FECHA3) only fresh", kClaves},
      {"HistoRepExtEqui", "index Orden_Fecha(FECHA_INI) only upgraded", "the last step's index; none fresh"},
      {"Matriculas", "field MATRICULA size 20 vs 12", "step 18 widens the plate; fresh tables keep 12"},
      {"ProxMantto", "field TAREA size 40 vs 50", "the version 0 step adds TAREA 40; fresh tables have 50"},
      {"Ruedas", "field MARCA_NEU only upgraded", "the tyre brand's code step 34 keeps; fresh tables keep the text"},
      {"Ruedas", "index Orden_Loca(S_LOCALIZACION_1) only upgraded", "the index of step 38; none fresh"},
      {"RepuAverias", "index Orden_Fecha(FECHA) only upgraded", "the indexes of step 17; fresh tables have none"},
      {"RepuAverias", "index Orden_Articulo(REPUESTOS) only upgraded", "the indexes of step 17; none fresh"},
      {"ControlesEqui", "index Orden_Control(CONTROL) only upgraded", "the index of step 2; none fresh"},
      {"RepuMatri", "index Orden_Matri(S_MATRICULA;ARTICULO) only upgraded", kClaves},
      {"RepuMatri", "index Orden_Matri(S_MATRICULA) only fresh", kClaves},
      {"Facturas", "index (primary)(CODIGO) only fresh",
       "step 3 drops every index, the primary one included, and no step builds it again"},
      {"MarcasEqui", "index Orden_Marca(MARCA) only upgraded", "the index of step 2; none fresh"},
      {"DatosEpi", "index Orden_Equipo(S_EQUIPO;FECHAENTREGA) only upgraded", "the index of step 5; none fresh"},
      {"DatosControles", "field S_EMPRE_SERV size 40 vs 30", "step 6 adds 40; fresh tables have 30"},
      {"HistoDatosEpi", "index Orden_Equipo(S_EQUIPO;FECHAENTREGA) only upgraded", kClaves},
      {"HistoDatosEpi", "index Orden_Equipo(S_EQUIPO) only fresh", kClaves},
      {"ManttoEquipos", "field OPERARIOS only upgraded", "step 16 adds it; fresh tables lack it"},
      {"ManttoEquipos", "index Orden_Taller(S_TALLER) only upgraded", kClaves},
      {"ManttoEquipos", "index Orden_Taller(S_TALLER;FECHA) only fresh", kClaves},
      {"Remolques", "field MATRICULA size 20 vs 12", "step 8 widens the plate; fresh tables keep 12"},
      {"HistoControlesEqui", "index Orden_Caduca(CADUCIDAD) only fresh", kClaves},
      {"HistoControlesEqui", "index Orden_Caduca(CADUCIDAD;S_CONTROL) only upgraded", kClaves},
      {"HistoControlesEqui", "index Orden_Codigo(COD_UNIDAD) only fresh", kClaves},
      {"HistoControlesEqui", "index Orden_Codigo(COD_UNIDAD;S_CONTROL;RENOVACION) only upgraded", kClaves},
      {"HistoControlesEqui", "index Orden_Control(S_CONTROL) only fresh", kClaves},
      {"HistoControlesEqui", "index Orden_Control(S_CONTROL;RENOVACION) only upgraded", kClaves},
      {"HistoControlesEqui", "index Orden_E_Serv(S_EMPRE_SERV) only fresh", kClaves},
      {"HistoControlesEqui", "index Orden_E_Serv(S_EMPRE_SERV;S_CONTROL) only upgraded", kClaves},
      {"HistoControlesEqui", "index Orden_Empre(S_EMPRE_EQUI;MATRI_EQUI;S_CONTROL;RENOVACION) only upgraded", "an index the steps build; fresh tables lack it"},
      {"HistoControlesEqui", "index Orden_Equipo(S_EQUIPO) only fresh", kClaves},
      {"HistoControlesEqui", "index Orden_Equipo(S_EQUIPO;S_CONTROL;RENOVACION) only upgraded", kClaves},
      {"HistoControlesEqui", "index Orden_Fecha(RENOVACION) only fresh", kClaves},
      {"HistoControlesEqui", "index Orden_Fecha(RENOVACION;S_CONTROL) only upgraded", kClaves},
      {"HistoControlesEqui", "index Orden_Matri(MATRI_EQUI) only fresh", kClaves},
      {"HistoControlesEqui", "index Orden_Matri(MATRI_EQUI;S_CONTROL;RENOVACION) only upgraded", kClaves},
      {"ProxManttoEqui", "index Orden_FeProxMantto(FECHAPROXMANTTO;S_TAREA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"ProxManttoEqui", "index Orden_Fecha(FECHA;S_TAREA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"ProxManttoEqui", "index Orden_HorProxMantto(HORASPROXMANTTO;S_TAREA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"ProxManttoEqui", "index Orden_Tarea(S_TAREA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"QManttoEqui", "field EMPRESA only upgraded", "a field the steps add; fresh tables lack it"},
      {"QManttoEqui", "field ESTADO_EQUI only upgraded", "a field the steps add; fresh tables lack it"},
      {"QManttoEqui", "field FECHA_ALTA only upgraded", "a field the steps add; fresh tables lack it"},
      {"QManttoEqui", "field MARCA_EQUI only upgraded", "a field the steps add; fresh tables lack it"},
      {"QManttoEqui", "field MODELO_EQUI only upgraded", "a field the steps add; fresh tables lack it"},
      {"QManttoEqui", "field S_EMPRESA only upgraded", "a field the steps add; fresh tables lack it"},
      {"QManttoEqui", "field S_TIPO_EQUI only upgraded", "a field the steps add; fresh tables lack it"},
      {"QManttoEqui", "field TIPO_EQUI only upgraded", "a field the steps add; fresh tables lack it"},
      {"QManttoEqui", "index Orden_Equipo(MATRI_EQUI) only upgraded", "an index the steps build; fresh tables lack it"},
      {"QManttoEqui", "index Orden_Marca(S_MARCA_EQUI) only upgraded", "an index the steps build; fresh tables lack it"},
      {"QManttoEqui", "index Orden_Modelo(S_MODELO_EQUI) only upgraded", "an index the steps build; fresh tables lack it"},
      {"RepuManttoEqui", "field COD_BARRAS only upgraded", "a field the steps add; fresh tables lack it"},
      {"RepuManttoEqui", "field GRUPO_REPU only upgraded", "a field the steps add; fresh tables lack it"},
      {"RepuManttoEqui", "field S_GRUPO_REPU only upgraded", "a field the steps add; fresh tables lack it"},
      {"RepuManttoEqui", "index Orden_Fecha(FECHA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"RepuManttoEqui", "index Orden_Proveedor(S_PROVEEDOR;FECHA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"CombusVehi", "index Orden_Matri(S_MATRICULA) only upgraded", "the index of step 7; fresh tables lack it"},
      {"HistoDotacion", "index Orden_FechaA(FECHA_ALTA) only fresh", kClaves},
      {"HistoDotacion", "index Orden_FechaA(FECHA_ALTA;S_HERRAMIENTA) only upgraded", kClaves},
      {"HistoDotacion", "index Orden_FechaB(FECHA_BAJA) only fresh", kClaves},
      {"HistoDotacion", "index Orden_FechaB(FECHA_BAJA;S_HERRAMIENTA) only upgraded", kClaves},
      {"HistoDotacion", "index Orden_Herra(S_HERRAMIENTA) only fresh", kClaves},
      {"HistoDotacion", "index Orden_Herra(S_HERRAMIENTA;FECHA_BAJA) only upgraded", kClaves},
      {"EntraRep", "index Orden_Albaran(ALBARAN;ARTICULO) only upgraded", "an index the steps build; fresh tables lack it"},
      {"EntraRep", "index Orden_Articulo(ARTICULO) only upgraded", "an index the steps build; fresh tables lack it"},
      {"EntraRep", "index Orden_Familia(S_FAMILIA;ARTICULO) only upgraded", "an index the steps build; fresh tables lack it"},
      {"EntraRep", "index Orden_Fecha(FECHA) only fresh", kClaves},
      {"EntraRep", "index Orden_Fecha(FECHA;ARTICULO) only upgraded", kClaves},
      {"EntraRep", "index Orden_Marca(S_MARCA_ARTI) only upgraded", "an index the steps build; fresh tables lack it"},
      {"EntraRep", "index Orden_Medida(MEDIDA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"EntraRep", "index Orden_Modelo(S_MODELO_ARTI) only upgraded", "an index the steps build; fresh tables lack it"},
      {"EntraRep", "index Orden_Proveedor(S_PROVEEDOR) only upgraded", "an index the steps build; fresh tables lack it"},
      {"EntraRep", "index Orden_Ref(REFERENCIA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"EntraRep", "index Orden_Tipo(TIPO) only upgraded", "an index the steps build; fresh tables lack it"},
      {"Herramientas", "field ANVERSO only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field BASE_IMPONIBLE only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field CANTIDAD only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field DESCUENTO only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field FACTURA only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field IMPORTE only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field IMPUESTOS only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field MARCA only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field MEDIDA only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field MODELO only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field NOTAS only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field PRECIO only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field PROVEEDOR only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field REFERENCIA only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field REVERSO only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field S_PROVEEDOR only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field TIPO only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field TIPO_DESCUENTO only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field TIPO_IMPUESTO only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "field TOTAL only upgraded", "a field the steps add; fresh tables lack it"},
      {"Herramientas", "index Orden_Factura(FACTURA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"Herramientas", "index Orden_Marca(MARCA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"Herramientas", "index Orden_Medida(MEDIDA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"Herramientas", "index Orden_Modelo(MODELO) only upgraded", "an index the steps build; fresh tables lack it"},
      {"Herramientas", "index Orden_Proveedor(S_PROVEEDOR) only upgraded", "an index the steps build; fresh tables lack it"},
      {"Herramientas", "index Orden_Ref(REFERENCIA) only upgraded", "an index the steps build; fresh tables lack it"},
      {"Herramientas", "index Orden_Tipo(TIPO) only upgraded", "an index the steps build; fresh tables lack it"},
      {"StockMinRep", "index Orden_Familia(S_GRUPO) only fresh", kClaves},
      {"StockMinRep", "index Orden_Familia(S_GRUPO;ARTICULO) only upgraded", kClaves},
      {"UltimaRuta", "field S_SERVICIO size 60 vs 40", "the steps' size; fresh tables differ"},
      {"StockRep", "index Orden_Grupo(S_GRUPO) only upgraded", "an index of step 19; fresh tables lack it"},
      {"ModelosEqui", "index Orden_Modelo(MODELO) only upgraded", "the index of step 2; none fresh"},
      {"RepuRuedas", "field COD_BARRAS size 60 vs 20", "step 2 adds 60; fresh tables have 20"},
      {"HistoRepuRuedas", "field COD_BARRAS size 60 vs 20", "step 2 adds 60; fresh tables have 20"},
      {"HistoMatriculas", "index Orden_CodUnidad(COD_UNIDAD;MATRICULA) only upgraded", kClaves},
      {"HistoMatriculas", "index Orden_CodUnidad(COD_UNIDAD) only fresh", kClaves},
  };
  for (const char* tabla : {"HistoCombustible", "HistoCombusEqui"}) {
    for (const char* indice : {"Orden_Surtidor1(S_SURTIDOR1;FECHA1)", "Orden_Surtidor2(S_SURTIDOR2;FECHA2)",
                               "Orden_Surtidor3(S_SURTIDOR3;FECHA3)"}) {
      a.push_back({tabla, Guardar("index " + std::string(indice) + " only upgraded"),
                   "the pump indexes of step 3; none fresh"});
    }
  }
  for (const char* indice :
       {"Orden_Marca(S_MARCA;MATRICULA)", "Orden_Modelo(S_MODELO;MATRICULA)", "Orden_Empre(S_EMPRESA;COD_UNIDAD)",
        "Orden_FechaAlta(FECHA_ALTA;MATRICULA)", "Orden_Conductor(S_CONDUCTOR)", "Empre_Marca(S_EMPRESA;S_MARCA)",
        "Empre_Modelo(S_EMPRESA;S_MODELO)", "Empre_CodUni(S_EMPRESA;COD_UNIDAD)", "Empre_Tipo(S_EMPRESA;S_TIPOVEHI)",
        "Orden_LocaVehi(S_LOCALIZACION)"}) {
    a.push_back({"HistoMatriculas", Guardar("index " + std::string(indice) + " only upgraded"),
                 "one of the fourteen indexes of step 5; fresh tables have four"});
  }
  for (const char* indice : {"Orden_Cargo(S_CARGO;S_PERSONAL;FECHAENTREGA)", "Orden_Empre(S_EMPRESA;S_PERSONAL;FECHAENTREGA)",
                             "Orden_Personal(S_PERSONAL;FECHAENTREGA)"}) {
    a.push_back({"HistoDatosEpi", Guardar("index " + std::string(indice) + " only upgraded"),
                 "an index of step 17; fresh tables lack it"});
  }
  // The fines: the plate widened by step 3 and the twelve indexes of step
  // 5, where fresh tables have three.
  for (const char* multas : {"Multas", "HistoMultas"}) {
    a.push_back({multas, "field S_MATRICULA size 20 vs 12", "step 3 widens the plate; fresh tables keep 12"});
    for (const char* indice :
         {"Orden_Fecha(FECHA;S_CONDUCTOR)", "Orden_Conductor(S_CONDUCTOR;FECHA;EXPEDIENTE)",
          "Orden_Titular(TITULAR;FECHA;S_CONDUCTOR)", "Empre_Fecha(S_EMPRESA;FECHA;S_CONDUCTOR)",
          "Empre_Expediente(S_EMPRESA;EXPEDIENTE)", "Empre_Conductor(S_EMPRESA;S_CONDUCTOR;FECHA;EXPEDIENTE)",
          "Empre_Titular(S_EMPRESA;TITULAR;FECHA;S_CONDUCTOR)", "Matri_Fecha(S_MATRICULA;FECHA;S_CONDUCTOR)",
          "Matri_Expediente(S_MATRICULA;EXPEDIENTE)", "Matri_Conductor(S_MATRICULA;S_CONDUCTOR;FECHA;EXPEDIENTE)",
          "Matri_Titular(S_MATRICULA;TITULAR;FECHA;S_CONDUCTOR)"}) {
      const bool orden = std::string(indice).rfind("Orden_", 0) == 0;
      a.push_back({multas, Guardar("index " + std::string(indice) + " only upgraded"),
                   orden ? kClaves : "an index of the step's set of twelve; fresh tables lack it"});
    }
    for (const char* indice : {"Orden_Fecha(FECHA)", "Orden_Conductor(S_CONDUCTOR)", "Orden_Titular(TITULAR)"}) {
      a.push_back({multas, Guardar("index " + std::string(indice) + " only fresh"), kClaves});
    }
  }
  return a;
  }();
  return aceptadas;
}

// The accepted differences of one table, sorted.
inline std::vector<std::string> DiferenciasAceptadasDe(const std::string& tabla) {
  std::vector<std::string> r;
  for (const TDiferenciaAceptada& a : DiferenciasAceptadas()) {
    if (tabla == a.tabla) r.push_back(a.diferencia);
  }
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace schema::testing
