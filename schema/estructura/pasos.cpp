/*
 * Builds the operations and fills that step lists are made of, as plain data: nothing here opens
 * or changes a table. Small makers fill in only the members their kind of operation uses and leave
 * the others at their defaults, which the interpreter reads later. Guard makers wrap a finished
 * operation and return it with a condition attached, so calls nest naturally in a step list. The
 * index list of a table can also be derived from the program's schema.
 */
#include "schema/estructura/pasos.h"

#include <stdexcept>

#include "schema/estructura/disposicion.h"
#include "schema/schema.h"

namespace schema::estructura {

using engine::TFieldType;

TOperacion Anadir(std::string nombre, TFieldType tipo, int tamano, std::string defecto) {
  TOperacion op;
  op.tipo = TTipoOperacion::AnadirCampo;
  op.nombre = std::move(nombre);
  op.tipo_campo = tipo;
  op.tamano = tamano;
  op.defecto = std::move(defecto);
  return op;
}

TOperacion AnadirTexto(std::string nombre, int tamano) {
  return Anadir(std::move(nombre), TFieldType::ftString, tamano);
}

TOperacion AnadirLogico(std::string nombre, std::string defecto) {
  return Anadir(std::move(nombre), TFieldType::ftBoolean, 0, std::move(defecto));
}

namespace {
// Common start of the makers that need little more than a kind and a name; index operations that
// work by position, or on the whole list, pass an empty name.
TOperacion Sobre(TTipoOperacion tipo, std::string nombre) {
  TOperacion op;
  op.tipo = tipo;
  op.nombre = std::move(nombre);
  return op;
}
}  // namespace

TOperacion Borrar(std::string nombre) {
  return Sobre(TTipoOperacion::BorrarCampo, std::move(nombre));
}

TOperacion Renombrar(std::string nombre, std::string nuevo) {
  TOperacion op = Sobre(TTipoOperacion::RenombrarCampo, std::move(nombre));
  op.nuevo = std::move(nuevo);
  return op;
}

TOperacion Tamano(std::string nombre, int tamano) {
  TOperacion op = Sobre(TTipoOperacion::CambiarTamano, std::move(nombre));
  op.tamano = tamano;
  return op;
}

TOperacion CambiarTipo(std::string nombre, TFieldType tipo, int tamano) {
  TOperacion op = Sobre(TTipoOperacion::CambiarTipo, std::move(nombre));
  op.tipo_campo = tipo;
  op.tamano = tamano;
  return op;
}

TOperacion BorrarDefecto(std::string nombre) {
  return Sobre(TTipoOperacion::BorrarDefecto, std::move(nombre));
}

TOperacion BorrarIndices() {
  return Sobre(TTipoOperacion::BorrarIndices, {});
}

// `posicion` counts from 0, as BorrarPrimerIndice shows by passing 0 for the first index.
TOperacion BorrarIndiceEn(int posicion) {
  TOperacion op = Sobre(TTipoOperacion::BorrarIndiceEn, {});
  op.posicion = posicion;
  return op;
}

TOperacion BorrarPrimerIndice() {
  return BorrarIndiceEn(0);
}

TOperacion BorrarPrimario() {
  TOperacion op = BorrarIndiceEn(0);
  op.solo_primario = true;
  return op;
}

// `opciones` stays 0, which selects the steps' default options; IndicesDelEsquema sets it
// afterwards from the schema.
TOperacion Indice(std::string nombre, std::string campos) {
  TOperacion op = Sobre(TTipoOperacion::AnadirIndice, std::move(nombre));
  op.campos = std::move(campos);
  return op;
}

// The deletion of the old definitions must come first, since operations run in list order and
// would otherwise remove the new ones. A table with a primary index and two others gives four
// operations: the deletion, the primary under an empty name, then the two in schema order. A table
// the main schema lacks raises std::logic_error.
std::vector<TOperacion> IndicesDelEsquema(const std::string& tabla) {
  const TTableDef* def = FindTable(TDatabaseKind::Main, tabla);
  if (def == nullptr) throw std::logic_error("tabla sin esquema: " + tabla);
  auto indice = [](const std::string& nombre, const TIndexDef& i, bool primario) {
    std::string campos;
    // Joins the keys with semicolons and none in front: fields A and B give "A;B".
    for (const std::string& c : i.fields) campos += (campos.empty() ? "" : ";") + c;
    TOperacion op = Indice(nombre, std::move(campos));
    op.opciones = OpcionesDeIndice(i, primario);
    return op;
  };
  std::vector<TOperacion> ops = {BorrarIndices()};
  if (!def->primary.fields.empty()) ops.push_back(indice("", def->primary, true));
  for (const TIndexDef& i : def->indexes) ops.push_back(indice(i.name, i, false));
  return ops;
}

unsigned OpcionesDeIndice(const TIndexDef& indice, bool primario) {
  // A primary index is unique whatever its schema entry says: one marked only case_insensitive
  // gets kIndicePrimario, kIndiceUnico and kIndiceSinMayusculas.
  unsigned opciones = primario ? kIndicePrimario | kIndiceUnico : 0;
  if (indice.unique) opciones |= kIndiceUnico;
  if (indice.descending) opciones |= kIndiceDescendente;
  if (indice.case_insensitive) opciones |= kIndiceSinMayusculas;
  return opciones;
}

TOperacion BorrarIndice(std::string nombre) {
  return Sobre(TTipoOperacion::BorrarIndice, std::move(nombre));
}

namespace {
// Puts the guard on the operation, replacing one already there, so in nested guard calls only the
// outermost counts. An empty `tabla` means the table being upgraded.
TOperacion Guardada(TOperacion op, std::string tabla, std::string campo, bool tiene) {
  // SiFalta(AnadirTexto("X", 20)) thus gets the guard field "X" and `tiene` false. Index
  // operations need `campo` given, because their `nombre` is an index name or empty, not a field.
  if (campo.empty()) campo = op.nombre;
  op.si = TGuarda{std::move(tabla), std::move(campo), tiene};
  return op;
}
}  // namespace

TOperacion SiFalta(TOperacion operacion, std::string campo) {
  return Guardada(std::move(operacion), {}, std::move(campo), false);
}

TOperacion SiTiene(TOperacion operacion, std::string campo) {
  return Guardada(std::move(operacion), {}, std::move(campo), true);
}

TOperacion SiTabla(TOperacion operacion, std::string tabla, std::string campo, bool tiene) {
  return Guardada(std::move(operacion), std::move(tabla), std::move(campo), tiene);
}

// Leaves `sobre_tabla` empty, as SobreTabla leaves the row functions empty, so a fill made here is
// of one kind only.
TRelleno PorRegistro(std::string nombre, std::function<void(engine::TEngineTable&)> fila,
                     std::function<bool(engine::TEngineTable&)> condicion) {
  TRelleno r;
  r.nombre = std::move(nombre);
  r.por_registro = std::move(fila);
  r.condicion = std::move(condicion);
  return r;
}

TRelleno SobreTabla(std::string nombre, std::function<void(engine::TEngineTable&, const TEntornoRutina&)> tabla) {
  TRelleno r;
  r.nombre = std::move(nombre);
  r.sobre_tabla = std::move(tabla);
  return r;
}

}  // namespace schema::estructura
