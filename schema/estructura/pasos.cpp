#include "schema/estructura/pasos.h"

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

TOperacion AnadirLogico(std::string nombre) {
  return Anadir(std::move(nombre), TFieldType::ftBoolean, 0, "False");
}

namespace {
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

TOperacion BorrarDefecto(std::string nombre) {
  return Sobre(TTipoOperacion::BorrarDefecto, std::move(nombre));
}

TOperacion BorrarIndices() {
  return Sobre(TTipoOperacion::BorrarIndices, {});
}

TOperacion BorrarPrimerIndice() {
  return Sobre(TTipoOperacion::BorrarPrimerIndice, {});
}

TOperacion Indice(std::string nombre, std::string campos) {
  TOperacion op = Sobre(TTipoOperacion::AnadirIndice, std::move(nombre));
  op.campos = std::move(campos);
  return op;
}

TOperacion BorrarIndice(std::string nombre) {
  return Sobre(TTipoOperacion::BorrarIndice, std::move(nombre));
}

TOperacion Si(TOperacion operacion, std::string hallazgo, bool valor) {
  operacion.si = std::make_pair(std::move(hallazgo), valor);
  return operacion;
}

}  // namespace schema::estructura
