// A main-database transaction held for a scope: started by the constructor,
// rolled back by the destructor unless Confirmar committed it.
#pragma once

#include "engine/sql/datasets/engine_database.h"

namespace app::shell {

class TTransaccionBd {
 public:
  explicit TTransaccionBd(engine::TEngineDatabase& bd) : bd_(bd) { bd_.StartTransaction(); }
  ~TTransaccionBd() {
    if (terminada_) return;
    try {
      bd_.Rollback();
    } catch (...) {
    }
  }
  TTransaccionBd(const TTransaccionBd&) = delete;
  TTransaccionBd& operator=(const TTransaccionBd&) = delete;
  void Confirmar() {
    bd_.Commit();
    terminada_ = true;
  }

 private:
  engine::TEngineDatabase& bd_;
  bool terminada_ = false;
};

}  // namespace app::shell
