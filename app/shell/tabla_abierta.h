// Opens a table for a routine that needs it for a moment, and closes it
// again when it goes, only when it opened it (a table a screen holds open
// stays open). TTablasAbiertas does the same for several tables at once,
// opened together (over the network in one request, with their first rows).
#pragma once

#include <vector>

#include "engine/sql/datasets/engine_table.h"

namespace app::shell {

class TTablaAbierta {
 public:
  explicit TTablaAbierta(engine::TEngineTable& tabla) : tabla_(tabla) {
    if (!tabla_.Active()) {
      tabla_.Open();
      abierta_aqui_ = true;
    }
  }
  ~TTablaAbierta() {
    if (!abierta_aqui_) return;
    try {
      tabla_.Close();
    } catch (...) {
      // Closing after a lost connection: nothing more to do.
    }
  }
  TTablaAbierta(const TTablaAbierta&) = delete;
  TTablaAbierta& operator=(const TTablaAbierta&) = delete;
  engine::TEngineTable& operator*() const { return tabla_; }
  engine::TEngineTable* operator->() const { return &tabla_; }
  bool AbiertaAqui() const { return abierta_aqui_; }

 private:
  engine::TEngineTable& tabla_;
  bool abierta_aqui_ = false;
};

class TTablasAbiertas {
 public:
  explicit TTablasAbiertas(const std::vector<engine::TEngineTable*>& tablas) {
    std::vector<engine::TEngineTable*> cerradas;
    for (engine::TEngineTable* tabla : tablas)
      if (tabla != nullptr && !tabla->Active()) cerradas.push_back(tabla);
    try {
      engine::TEngineTable::OpenTogether(cerradas, [this](engine::TEngineTable& tabla) {
        tabla.Open();
        abiertas_.push_back(&tabla);
      });
    } catch (...) {
      Cerrar();
      throw;
    }
  }
  ~TTablasAbiertas() { Cerrar(); }
  TTablasAbiertas(const TTablasAbiertas&) = delete;
  TTablasAbiertas& operator=(const TTablasAbiertas&) = delete;

 private:
  void Cerrar() noexcept {
    for (engine::TEngineTable* tabla : abiertas_) {
      try {
        tabla->Close();
      } catch (...) {
        // Closing after a lost connection: nothing more to do.
      }
    }
    abiertas_.clear();
  }
  std::vector<engine::TEngineTable*> abiertas_;
};

}  // namespace app::shell
