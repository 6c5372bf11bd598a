// Opens a table for a routine that needs it for a moment, and closes it
// again when it goes, only when it opened it (a table a screen holds open
// stays open).
#pragma once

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

}  // namespace app::shell
