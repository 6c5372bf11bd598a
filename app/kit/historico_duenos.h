// A history screen's two lists: the owners with history (archived vehicles
// or machines) beside the archived records of the chosen owner, and the
// current record whose lines, amounts and notes the detail tabs show.
//
// What every such screen does alike lives here: the owner chosen reads its
// records and stands on the first (or the newest, last in the list) one; an
// owner code of 0 (an empty owner list) lists no record; after a return,
// a deletion or another order the owners are read again and the chosen one
// stays chosen while it is still listed (else the first, 0 with none); a
// records' re-order keeps the current record where it went. The screen
// declares how it reads its owners and records and what it writes into its
// page state when each list or the current record changes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/kit/pagina_documento.h"

namespace kit {

// Which record a freshly read list stands on.
enum class TRegistroInicial { Primero, Ultimo };

template <class TDueno, class TRegistro>
class THistoDuenos {
 public:
  explicit THistoDuenos(TRegistroInicial inicial = TRegistroInicial::Primero) : inicial_(inicial) {}
  virtual ~THistoDuenos() = default;
  THistoDuenos(const THistoDuenos&) = delete;
  THistoDuenos& operator=(const THistoDuenos&) = delete;

  const std::vector<TDueno>& Duenos() const { return duenos_; }
  const std::vector<TRegistro>& Registros() const { return registros_; }
  int Dueno() const { return dueno_; }
  int Actual() const { return actual_; }
  const TRegistro* RegistroActual() const { return FilaConCodigo(registros_, actual_); }
  // The sum of the listed records' totals (TRegistro::Total).
  double TotalRegistros() const {
    double total = 0;
    for (const TRegistro& r : registros_) total += r.Total;
    return total;
  }

  // The owner's records within the screen's criteria, on the first (last).
  void ElegirDueno(int codigo) {
    dueno_ = codigo;
    LeerRegistros();
  }
  void ElegirRegistro(int codigo) {
    actual_ = codigo;
    AlElegirRegistro(RegistroActual());
  }
  // A move to row `fila` of the owners' (records') grid: the owner (record)
  // listed there is chosen; false, changing nothing, for a row not listed.
  bool ElegirDuenoEnFila(int fila) {
    if (fila < 0 || fila >= static_cast<int>(duenos_.size())) return false;
    ElegirDueno(CodigoDueno(duenos_[static_cast<std::size_t>(fila)]));
    return true;
  }
  bool ElegirRegistroEnFila(int fila) {
    if (fila < 0 || fila >= static_cast<int>(registros_.size())) return false;
    ElegirRegistro(registros_[static_cast<std::size_t>(fila)].Codigo);
    return true;
  }
  // The owners again, keeping the chosen one while it is listed.
  void Refrescar() {
    LeerDuenos();
    ElegirDueno(DuenoListado(dueno_));
  }

 protected:
  // The owners in the screen's order and an owner's code.
  virtual std::vector<TDueno> LeerListaDuenos() = 0;
  virtual int CodigoDueno(const TDueno& dueno) const = 0;
  // The records of owner `dueno` (never 0) in the screen's order.
  virtual std::vector<TRegistro> LeerListaRegistros(int dueno) = 0;
  // What the screen shows of each list (counts, totals, hints).
  virtual void AlLeerDuenos() {}
  virtual void AlLeerRegistros() {}
  // The current record changed (nullptr with none): its lines and labels.
  virtual void AlElegirRegistro(const TRegistro* registro) = 0;

  void LeerDuenos() {
    duenos_ = LeerListaDuenos();
    AlLeerDuenos();
  }
  // The chosen owner's records again, standing on the first (last) one.
  void LeerRegistros() {
    LeerListaActual();
    ElegirRegistro(CodigoInicial());
  }
  // The records in their new order, the current one kept when still listed.
  void ReordenarRegistros() {
    const int antes = actual_;
    LeerListaActual();
    ElegirRegistro(FilaConCodigo(registros_, antes) != nullptr ? antes : CodigoInicial());
  }
  // `codigo` when listed; else the first owner (0 with none).
  int DuenoListado(int codigo) const {
    const bool sigue = std::any_of(duenos_.begin(), duenos_.end(),
                                   [&](const TDueno& d) { return codigo != 0 && CodigoDueno(d) == codigo; });
    return sigue ? codigo : (duenos_.empty() ? 0 : CodigoDueno(duenos_.front()));
  }
  void PonerDueno(int codigo) { dueno_ = codigo; }

 private:
  int CodigoInicial() const {
    if (registros_.empty()) return 0;
    return inicial_ == TRegistroInicial::Primero ? registros_.front().Codigo : registros_.back().Codigo;
  }
  void LeerListaActual() {
    registros_ = dueno_ > 0 ? LeerListaRegistros(dueno_) : std::vector<TRegistro>{};
    AlLeerRegistros();
  }

  TRegistroInicial inicial_;
  std::vector<TDueno> duenos_;
  std::vector<TRegistro> registros_;
  int dueno_ = 0, actual_ = 0;
};

}  // namespace kit
