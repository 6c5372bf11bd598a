// The structural history of the equipment (machines and tools kept apart
// from the vehicles) and of its maintenance.
#include <vector>

#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/rellenos.h"
#include "schema/estructura/rutinas_grupos.h"

// The step lists name only the members a step sets.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace schema::estructura {

namespace {

TRutinaTabla Equipos1() {
  TPaso copias{.version = 8,
               .operaciones = {Entero("MARCA_EQUI"), Entero("MODELO_EQUI"), Texto("MATRI_EQUI", 20),
                               Texto("S_MARCA_EQUI", 20), Texto("S_MODELO_EQUI", 20)}};
  copias.despues.push_back(PorRegistro("Equipos1.MARCA_EQUI", [](engine::TEngineTable& t) {
    t.FieldByName("MARCA_EQUI").SetAsInteger(t.FieldByName("MARCA").AsInteger());
    t.FieldByName("MODELO_EQUI").SetAsInteger(t.FieldByName("MODELO").AsInteger());
    for (const auto& [destino, origen] : std::vector<std::pair<const char*, const char*>>{
             {"MATRI_EQUI", "MATRICULA"}, {"S_MARCA_EQUI", "S_MARCA"}, {"S_MODELO_EQUI", "S_MODELO"}}) {
      PonerTextoCortado(t.FieldByName(destino), t.FieldByName(origen).AsString());
    }
  }));
  TPaso estado{.version = 28, .operaciones = {Texto("ESTADO_EQUI", 1)}};
  estado.despues.push_back(PorRegistro(
      "Equipos1.ESTADO_EQUI",
      [](engine::TEngineTable& t) {
        t.FieldByName("ESTADO_EQUI").SetAsString(t.FieldByName("S_ESTADO").AsString() == "S" ? "0" : "2");
      },
      [](engine::TEngineTable& t) {
        const std::string e = t.FieldByName("S_ESTADO").AsString();
        return e == "S" || e == "B";
      }));
  std::vector<TOperacion> p31;
  for (const char* campo : {"CERTIFICADO", "RENOVAR_CADA", "FICHA", "COMBUSTIBLE", "COMBUSTIBLE2", "COMBUSTIBLE3",
                            "HORAS_INI", "MINUTOS_INI", "S_COMBUSTIBLE", "S_COMBUSTIBLE2", "S_COMBUSTIBLE3",
                            "COMBUS_PROPIO", "COMBUS_PROPIO2", "COMBUS_PROPIO3", "COD_VEHI", "S_HORAS_TRAB",
                            "MINUTOS_TRAB", "ESTADO", "S_ESTADO"}) {
    p31.push_back(Borrar(campo));
  }
  return {
      .tabla = "Equipos1",
      .pasos = {
          {.version = 2,
           .operaciones = {BorrarIndices(), Indice("Orden_Equipo", "S_EQUIPO"), Indice("Orden_Equi", "CODIGO")}},
          {.version = 3, .operaciones = {Texto("S_MARCA", 20), Texto("S_MODELO", 20)}},
          {.version = 4, .operaciones = {Borrar("COMUSTIBLE")}},
          {.version = 5, .operaciones = {Entero("COMBUSTIBLE")}},
          {.version = 6, .operaciones = {Entero("EQUIPO"), Entero("MATRI_VEHI"), Entero("COD_VEHI"), Texto("FICHA", 30)}},
          {.version = 7,
           .operaciones = {Indice("Orden_Matri", "MATRICULA"), Indice("Orden_CodMatri", "COD_EQUI"),
                           Indice("Orden_Marca", "S_MARCA"), Indice("Orden_Modelo", "S_MODELO")}},
          copias,
          {.version = 9, .operaciones = {BorrarIndices()}},
          {.version = 10,
           .operaciones = {Borrar("MARCA"), Borrar("MODELO"), Borrar("MATRICULA"), Borrar("S_MARCA"), Borrar("S_MODELO")}},
          {.version = 11,
           .operaciones = {BorrarIndices(), Indice("Orden_Equipo", "S_EQUIPO"), Indice("Orden_Codigo", "CODIGO"),
                           Indice("Orden_Matri", "MATRI_EQUI"), Indice("Orden_CodMatri", "COD_EQUI"),
                           Indice("Orden_Marca", "S_MARCA_EQUI"), Indice("Orden_Modelo", "S_MODELO_EQUI")}},
          {.version = 12, .operaciones = {Texto("S_MATRI_VEHI", 12)}},
          {.version = 13, .operaciones = {Texto("S_HORAS_TRAB", 10)}},
          {.version = 14, .operaciones = {Real("HORAS_INI"), Real("MINUTOS_INI")}},
          {.version = 15,
           .operaciones = {BorrarIndices()},
           .fases = {{BorrarIndices(), Indice("Orden_Equipo", "S_EQUIPO"), Indice("Orden_Codigo", "COD_EQUI"),
                      Indice("Orden_Matri", "MATRI_EQUI"), Indice("Orden_Marca", "S_MARCA_EQUI"),
                      Indice("Orden_Modelo", "S_MODELO_EQUI")}}},
          {.version = 16,
           .operaciones = {Indice("Orden_Equi_Mar_Mod", "S_EQUIPO;S_MARCA_EQUI;S_MODELO_EQUI;MATRI_EQUI")}},
          {.version = 17, .operaciones = {Logico("ESTADO", "True"), Texto("S_ESTADO", 1)}},
          {.version = 18, .operaciones = {Real("MINUTOS_TRAB")}},
          {.version = 19, .operaciones = {Logico("USA_COMBUS")}},
          {.version = 20,
           .operaciones = {Entero("COMBUSTIBLE2"), Entero("COMBUSTIBLE3"), Texto("S_COMBUSTIBLE", 20),
                           Texto("S_COMBUSTIBLE2", 20), Texto("S_COMBUSTIBLE3", 20), Logico("COMBUS_PROPIO2"),
                           Logico("COMBUS_PROPIO3")}},
          {.version = 21,
           .operaciones = {Entero("EMPRESA"), Texto("S_EMPRESA", 30), Entero("LOCALIZACION"),
                           Texto("S_LOCALIZACION", 40)}},
          {.version = 22, .operaciones = {Indice("Orden_Empre", "S_EMPRESA;MATRI_EQUI")}},
          {.version = 23, .operaciones = {Indice("Orden_MatriVehi", "S_MATRI_VEHI")}},
          {.version = 24, .operaciones = {Entero("I_ESTADO_VEHI")}},
          {.version = 25, .operaciones = {BorrarIndices()}},
          {.version = 26, .operaciones = {Texto("COD_UNIDAD_VEHI", 10)}},
          {.version = 27,
           .operaciones = {Renombrar("EQUIPO", "TIPO_EQUI"), Renombrar("S_EQUIPO", "S_TIPO_EQUI"),
                           Renombrar("COD_EQUI", "COD_EQUIPO")}},
          estado,
          {.version = 29, .operaciones = {Tamano("S_MATRI_VEHI", 20), Fecha("FECHA_CREAREG")}},
          {.version = 30,
           .operaciones = {Indice("Orden_Empre", "S_EMPRESA;MATRI_EQUI"), Indice("Orden_MatriV", "S_MATRI_VEHI"),
                           Indice("Orden_MatriE", "MATRI_EQUI"), Indice("Orden_Codigo", "COD_EQUIPO"),
                           Indice("Orden_Equipo", "S_TIPO_EQUI"), Indice("Orden_Marca", "S_MARCA_EQUI"),
                           Indice("Orden_Modelo", "S_MODELO_EQUI"), Indice("Orden_Fecha", "FECHA_ALTA;MATRI_EQUI"),
                           Indice("Orden_Loca", "S_LOCALIZACION;MATRI_EQUI"), Indice("Orden_Horas", "HORAS_TRABAJO")}},
          {.version = 31, .operaciones = p31},
      }};
}

TRutinaTabla ManttoEquipos() {
  TPaso vehiculo{.version = 7, .operaciones = {Entero("MATRI_VEHI"), Texto("S_MATRI_VEHI", 12)}};
  vehiculo.despues.push_back(PorRegistro("ManttoEquipos.MATRI_VEHI", [](engine::TEngineTable& t) {
    t.FieldByName("MATRI_VEHI").SetAsInteger(t.FieldByName("MATRICULA").AsInteger());
    PonerTextoCortado(t.FieldByName("S_MATRI_VEHI"), t.FieldByName("MATRICULA_S").AsString());
  }));
  std::vector<TOperacion> p25;
  for (const char* campo : {"EQUIPO", "ANIO", "MES", "GARANTIA", "MATERIALES", "IMPORTE_MAT", "TAREAS", "MINUTOS",
                            "IMPUESTOS_MAT", "HORA_INI_MOB", "HORA_FIN_MOB", "DESCUENTO_MAT", "BASE_IMPO_MAT",
                            "TOTAL_MAT", "I_Horas_Trab", "IMPORTE_TOTAL", "EQUIPO_S", "MATRI_VEHI", "S_MATRI_VEHI"}) {
    p25.push_back(Borrar(campo));
  }
  return {
      .tabla = "ManttoEquipos",
      .pasos = {
          {.version = 3, .operaciones = {Real("HORAS_TRABAJO")}},
          {.version = 4, .operaciones = {Logico("fPRUEBA")}},
          {.version = 5,
           .operaciones = {Memo("NOTAS"), Memo("MATERIALES"), Texto("S_TALLER", 40), Real("IMPORTE_MAT"),
                           Real("IMPORTE_MO"), Real("IMPUESTOS"), Memo("TAREAS"), Real("HORAS"), Entero("TALLER")},
           .fases = {{Borrar("Km"), Borrar("Mantenimiento"), Borrar("Empresa"), Borrar("Albaran"), Borrar("Revisado"),
                      Borrar("Horas_Trabajo")},
                     {Indice("Orden_Equipo", "EQUIPO")}}},
          {.version = 6, .operaciones = {Autoinc("CODIGO")}},
          vehiculo,
          {.version = 8, .operaciones = {BorrarIndices()}},
          {.version = 9, .operaciones = {Borrar("MATRICULA"), Borrar("MATRICULA_S")}},
          {.version = 10,
           .operaciones = {BorrarIndices(), Indice("Orden_Matri", "S_MATRI_VEHI"),
                           Indice("Orden_Fecha", "S_MATRI_VEHI;FECHA"),
                           Indice("Orden_Equi_Ma_Fe", "EQUIPO_S;S_MATRI_VEHI;FECHA"), Indice("Orden_Equipo", "EQUIPO")}},
          {.version = 11,
           .operaciones = {BorrarIndices(), Indice("Orden_Equi", "EQUIPO_S"), Indice("Orden_Fecha", "EQUIPO_S;FECHA"),
                           Indice("Orden_Equipo", "EQUIPO")}},
          {.version = 12, .operaciones = {Real("MINUTOS")}},
          {.version = 13, .operaciones = {Entero("COD_EQUIPO")}},
          {.version = 14, .operaciones = {Entero("TIPO_IMPUESTO"), Real("IMPUESTOS_MAT"), Real("IMPUESTOS_MOB")}},
          {.version = 15,
           .operaciones = {Hora("HORA_INI_MOB"), Hora("HORA_FIN_MOB"), Real("PRECIO_MOB"), Real("TOTAL_MOB")}},
          {.version = 16, .operaciones = {Memo("OPERARIOS")}},
          {.version = 17, .operaciones = {Texto("ANVERSO", 250), Texto("REVERSO", 250)}},
          {.version = 18, .operaciones = {Entero("TIPO_DESCUENTO")}},
          {.version = 19,
           .operaciones = {Real("DESCUENTO_MOB"), Real("BASE_IMPO_MOB"), Real("DESCUENTO_MAT"), Real("BASE_IMPO_MAT"),
                           Real("TOTAL_MAT")}},
          {.version = 20, .operaciones = {Borrar("IMPORTE"), Borrar("IMPUESTOS")}},
          {.version = 21, .operaciones = {SiFalta(Real("HORAS_TRABAJO")), Real("I_HORAS_TRAB")}},
          {.version = 22, .operaciones = {Real("IMPORTE_TOTAL")}},
          {.version = 23, .operaciones = {BorrarIndices()}},
          {.version = 24,
           .operaciones = {BorrarIndices(), Indice("Orden_Fecha", "FECHA"), Indice("Orden_Horas", "HORAS"),
                           Indice("Orden_Taller", "S_TALLER"), Indice("Orden_Factura", "FACTURA")}},
          {.version = 25, .operaciones = p25},
          {.version = 26, .operaciones = {Real("TOTAL_MAT"), Real("TOTAL")}},
          {.version = 27, .operaciones = {Texto("NUM_PEDIDO", 15)}},
      }};
}

}  // namespace

void AnadirRutinasEquipos(std::vector<TRutinaTabla>& r) {
  r.push_back(Equipos1());
  r.push_back(ManttoEquipos());
}

}  // namespace schema::estructura
