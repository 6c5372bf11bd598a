/*
 * Keeps what a page window shows in maps keyed by name or slot, and maps page codes to those
 * states. A setter stores its value first and then calls Cambio, so whoever listens on AlCambiar
 * reads the new value; declaring actions notifies nobody. Actions have to be declared before they
 * are enabled or given a hint, because those setters ignore unknown names. The registry holds
 * plain pointers it does not own, so a page must be taken out before it is destroyed, as
 * TRegistroPagina does in its destructor.
 */
#include "app/lists/estado_pagina.h"

namespace app::lists {

void TPageState::DeclararAccion(const QString& nombre, bool enabled) {
  // Declaring a name again replaces the whole entry, so an earlier hint is lost.
  acciones_.insert(nombre, TAccionPagina{enabled, {}});
}

void TPageState::DeclararAcciones(const QStringList& nombres) {
  for (const QString& nombre : nombres) DeclararAccion(nombre);
}

void TPageState::HabilitarAccion(const QString& nombre, bool enabled) {
  auto it = acciones_.find(nombre);
  if (it == acciones_.end()) return;
  it->Enabled = enabled;
  Cambio();
}

void TPageState::PonerHintAccion(const QString& nombre, const QString& hint) {
  auto it = acciones_.find(nombre);
  if (it == acciones_.end()) return;
  it->Hint = hint;
  Cambio();
}

const TAccionPagina* TPageState::Accion(const QString& nombre) const {
  auto it = acciones_.constFind(nombre);
  // The pointer leads into the hash itself: a later DeclararAccion can invalidate it, so use it at
  // once and do not store it.
  return it == acciones_.constEnd() ? nullptr : &*it;
}

bool TPageState::AccionHabilitada(const QString& nombre) const {
  const TAccionPagina* accion = Accion(nombre);
  return accion != nullptr && accion->Enabled;
}

void TPageState::PonerTexto(const QString& componente, const QString& texto) {
  textos_.insert(componente, texto);
  Cambio();
}

void TPageState::PonerHintRejilla(const QString& rejilla, const QString& hint) {
  hints_.insert(rejilla, hint);
  Cambio();
}

void TPageState::PonerImagen(int slot, const TImagenPagina& imagen) {
  imagenes_[slot] = imagen;
  Cambio();
}

TImagenPagina TPageState::Imagen(int slot) const {
  auto it = imagenes_.find(slot);
  return it == imagenes_.end() ? TImagenPagina{} : it->second;
}

void TPageState::PonerVisible(const QString& componente, bool visible) {
  visibles_.insert(componente, visible);
  Cambio();
}

std::optional<bool> TPageState::Visible(const QString& componente) const {
  auto it = visibles_.constFind(componente);
  // No value means nobody has set the visibility, which differs from a stored false.
  if (it == visibles_.constEnd()) return std::nullopt;
  return *it;
}

void TPageState::PonerPaginaActiva(const QString& control, int pagina) {
  activas_.insert(control, pagina);
  Cambio();
}

void TPageState::PonerValor(const QString& nombre, int valor) {
  valores_.insert(nombre, valor);
  Cambio();
}

void TPageState::PonerFoco(const QString& componente) {
  foco_ = componente;
  Cambio();
}

QString NombrePagina(const QString& control, int indice) { return control + QLatin1Char(':') + QString::number(indice); }

void TPageRegistry::Registrar(std::uint8_t codigo, TPageState* pagina) { paginas_[codigo] = pagina; }

void TPageRegistry::Quitar(std::uint8_t codigo, const TPageState* pagina) {
  auto it = paginas_.find(codigo);
  // A newer window may have taken the same code; comparing pointers keeps the older one's closing
  // from unregistering it.
  if (it != paginas_.end() && it->second == pagina) paginas_.erase(it);
}

TPageState* TPageRegistry::Pagina(std::uint8_t codigo) const {
  auto it = paginas_.find(codigo);
  return it == paginas_.end() ? nullptr : it->second;
}

}  // namespace app::lists
