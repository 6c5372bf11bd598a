/*
 * Stores what the modules register and finds it again by code or name. The public methods are
 * thin: each passes its own map to the shared helpers, which apply the same rules for empty
 * functions and repeated keys. Modules and start steps are kept in vectors instead, because their
 * order of registration matters. Registration has to come before lookup, as a lookup for an absent
 * key just returns null.
 */
#include "app/shell/registro_modulos.h"

#include <algorithm>

namespace app::shell {
namespace {

// The first entry for a key stays: emplace does not overwrite, and a repeat throws. Empty
// functions are refused at registration, as they would otherwise fail only when called.
template <class K, class V>
void AnadirEnRegistro(std::map<K, V>& mapa, const K& clave, V valor, const std::string& que) {
  if (!valor) throw std::logic_error("Registro de módulos: " + que + " sin función");
  if (!mapa.emplace(clave, std::move(valor)).second)
    throw std::logic_error("Registro de módulos: " + que + " ya está registrado");
}

// Returns a pointer to the stored value itself; map entries do not move, so it stays valid while
// further entries are added.
template <class K, class V>
const V* HallarEnRegistro(const std::map<K, V>& mapa, const K& clave) {
  const auto it = mapa.find(clave);
  return it == mapa.end() ? nullptr : &it->second;
}

// Names come out in the map's sorted order, not in the order of registration.
template <class V>
std::vector<std::string> NombresEnRegistro(const std::map<std::string, V>& mapa) {
  std::vector<std::string> nombres;
  for (const auto& [nombre, valor] : mapa) nombres.push_back(nombre);
  return nombres;
}

}  // namespace

bool TRegistroModulos::Modulo(const std::string& nombre) {
  if (Registrado(nombre)) return false;
  modulos_.push_back(nombre);
  return true;
}

bool TRegistroModulos::Registrado(const std::string& nombre) const {
  return std::find(modulos_.begin(), modulos_.end(), nombre) != modulos_.end();
}

void TRegistroModulos::Pagina(std::uint8_t codigo, TCrearPagina crear) {
  AnadirEnRegistro(paginas_, codigo, std::move(crear), "la página " + std::to_string(codigo));
}

const TRegistroModulos::TCrearPagina* TRegistroModulos::BuscarPagina(std::uint8_t codigo) const {
  return HallarEnRegistro(paginas_, codigo);
}

std::vector<std::uint8_t> TRegistroModulos::Paginas() const {
  std::vector<std::uint8_t> codigos;
  for (const auto& [codigo, crear] : paginas_) codigos.push_back(codigo);
  return codigos;
}

void TRegistroModulos::Catalogo(TCatalogo catalogo, TAbrir abrir) {
  AnadirEnRegistro(catalogos_, catalogo, std::move(abrir), "el catálogo " + std::to_string(static_cast<int>(catalogo)));
}

const TRegistroModulos::TAbrir* TRegistroModulos::BuscarCatalogo(TCatalogo catalogo) const {
  return HallarEnRegistro(catalogos_, catalogo);
}

void TRegistroModulos::Aviso(TAccionAviso aviso, TAbrir abrir) {
  AnadirEnRegistro(avisos_, aviso, std::move(abrir), "el aviso " + std::to_string(static_cast<int>(aviso)));
}

const TRegistroModulos::TAbrir* TRegistroModulos::BuscarAviso(TAccionAviso aviso) const {
  return HallarEnRegistro(avisos_, aviso);
}

void TRegistroModulos::Accion(const std::string& nombre, TAbrir abrir) {
  AnadirEnRegistro(acciones_, nombre, std::move(abrir), "la acción " + nombre);
}

const TRegistroModulos::TAbrir* TRegistroModulos::BuscarAccion(const std::string& nombre) const {
  return HallarEnRegistro(acciones_, nombre);
}

std::vector<std::string> TRegistroModulos::Acciones() const { return NombresEnRegistro(acciones_); }

// Kept apart from acciones_ and not checked against it, so the condition may be registered before
// its action.
void TRegistroModulos::Habilitada(const std::string& nombre, TAbrir puede) {
  AnadirEnRegistro(habilitadas_, nombre, std::move(puede), "la habilitación de " + nombre);
}

const TRegistroModulos::TAbrir* TRegistroModulos::BuscarHabilitada(const std::string& nombre) const {
  return HallarEnRegistro(habilitadas_, nombre);
}

// Steps have no key, so registering the same one twice stores it twice.
void TRegistroModulos::Inicio(TIniciar iniciar) {
  if (!iniciar) throw std::logic_error("Registro de módulos: un paso de inicio sin función");
  inicios_.push_back(std::move(iniciar));
}

std::vector<std::string> TRegistroModulos::Ventanas() const { return NombresEnRegistro(ventanas_); }

// Created on the first call; every caller shares this one instance.
TRegistroModulos& Registro() {
  static TRegistroModulos registro;
  return registro;
}

}  // namespace app::shell
