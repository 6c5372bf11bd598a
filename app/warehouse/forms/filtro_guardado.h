// A warehouse list window's filter kept in Config.ini, over its filter kind
// `TTipo`: read when the list shows, applied to its statement and total;
// Filtrar edits a copy in the criteria dialog (Cancelar leaves the screen's
// as they were, Aceptar keeps and saves it); "Eliminar Filtro" saves the
// kind's empty filter. `TTipo` declares TFiltro, the table (kTabla), the
// filter dialog (kDialogoFiltro, kTituloFiltro), Leer, Guardar, Condicion,
// HayFiltro, Vacio, the dialog's Criterios and what Aceptar makes of the
// choice (Elegido). The returns lists and the issues and entries histories
// build on it, over their own list bases `TBase`.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/shell/estado_programa.h"
#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_lista_almacen.h"

namespace warehouse {

template <class TBase, class TTipo>
class TFiltroGuardadoDe : public TBase {
 public:
  using TFiltro = typename TTipo::TFiltro;

  const TFiltro& Filtro() const { return filtro_; }

  void Filtrar() override {
    TFiltro copia = filtro_;
    MostrarCriterios(
        TTipo::kDialogoFiltro, this->ctx_, QString::fromUtf8(TTipo::kTituloFiltro), TTipo::Criterios(copia),
        [&] {
          TTipo::Elegido(copia);
          filtro_ = copia;
          TTipo::Guardar(this->ctx_.estado->RutaConfigIni(), filtro_);
        },
        this);
    this->Llenar();
  }
  void EliminarFiltro() override {
    filtro_ = TTipo::Vacio();
    TTipo::Guardar(this->ctx_.estado->RutaConfigIni(), filtro_);
    this->Llenar();
  }

 protected:
  using TBase::TBase;

  void LeerFiltro() override { filtro_ = TTipo::Leer(this->ctx_.estado->RutaConfigIni()); }
  void AplicarFiltro(calc::TConsulta& q) override {
    const std::string condicion = TTipo::Condicion(filtro_);
    if (!condicion.empty()) q.Linea(condicion);
  }
  bool HayFiltro() const override { return TTipo::HayFiltro(filtro_); }
  std::optional<TCurrency> Total() override {
    return TotalDevoluciones(this->ctx_, TTipo::kTabla, TTipo::Condicion(filtro_));
  }

  TFiltro filtro_;
};

}  // namespace warehouse
