// The shared database's routines, one group of tables per file, and the
// short makers their step lists use. Only the routine files include this.
#pragma once

#include <string>
#include <vector>

#include "schema/estructura/pasos.h"

namespace schema::estructura {

void AnadirRutinasManoDeObra(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasVehiculos(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasMantenimiento(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasRuedas(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasCombustible(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasPersonal(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasRutas(std::vector<TRutinaTabla>& rutinas);

void AnadirRutinasCatalogos(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasConfiguracion(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasControles(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasAlmacen(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasHistoricos(std::vector<TRutinaTabla>& rutinas);
void AnadirRutinasEquipos(std::vector<TRutinaTabla>& rutinas);
// After all the others: the step that rebuilds the indexes as the schema
// has them, on the tables that need it (rutinas_indices.cpp).
void AnadirPasosIndices(std::vector<TRutinaTabla>& rutinas);

// TIPO_MANTTO's texts emptied (logged) before it becomes an integer.
TRelleno VaciarTipoMantto(const std::string& tabla);

inline TOperacion Entero(std::string nombre) { return Anadir(std::move(nombre), engine::TFieldType::ftInteger); }
inline TOperacion Real(std::string nombre) { return Anadir(std::move(nombre), engine::TFieldType::ftFloat); }
inline TOperacion Memo(std::string nombre) { return Anadir(std::move(nombre), engine::TFieldType::ftMemo); }
inline TOperacion Fecha(std::string nombre) { return Anadir(std::move(nombre), engine::TFieldType::ftDate); }
inline TOperacion Hora(std::string nombre) { return Anadir(std::move(nombre), engine::TFieldType::ftTime); }
inline TOperacion Autoinc(std::string nombre) { return Anadir(std::move(nombre), engine::TFieldType::ftAutoInc); }
inline TOperacion Blob(std::string nombre) { return Anadir(std::move(nombre), engine::TFieldType::ftBlob); }
inline TOperacion Texto(std::string nombre, int tamano) { return AnadirTexto(std::move(nombre), tamano); }
inline TOperacion Logico(std::string nombre, std::string defecto = "False") {
  return AnadirLogico(std::move(nombre), std::move(defecto));
}

// The operation lists one after the other.
inline std::vector<TOperacion> Unir(std::initializer_list<std::vector<TOperacion>> listas) {
  std::vector<TOperacion> todas;
  for (const std::vector<TOperacion>& lista : listas) todas.insert(todas.end(), lista.begin(), lista.end());
  return todas;
}

// The vehicle's fifteen state pictures: path 250 and name 60, in pairs.
inline std::vector<TOperacion> FotosEstado() {
  std::vector<TOperacion> fotos;
  for (int i = 1; i <= 15; ++i) {
    fotos.push_back(AnadirTexto("RUTA_FOTO_ESTADO_" + std::to_string(i), 250));
    fotos.push_back(AnadirTexto("NOM_FOTO_ESTADO_" + std::to_string(i), 60));
  }
  return fotos;
}

// "NAME1".."NAMEn" (prefix + i + suffix) for i in [desde, hasta], each made
// by `hacer`.
template <typename F>
void Serie(std::vector<TOperacion>& ops, const std::string& prefijo, int desde, int hasta, F hacer,
           const std::string& sufijo = {}) {
  for (int i = desde; i <= hasta; ++i) ops.push_back(hacer(prefijo + std::to_string(i) + sufijo));
}

}  // namespace schema::estructura
