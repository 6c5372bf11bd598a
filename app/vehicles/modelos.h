// The brands-and-models screen: the brands on the left, the models of the
// current brand on the right, each with its own add, edit and delete run
// by the catalogue lists of the family (vehicles: Marcas and Modelos;
// machines: MarcasEqui and ModelosEqui).
//
// While the screen is open the page code is 21 (the code before comes back
// when it closes) and every move of the brand cursor filters the models by
// "CodMarca" = the brand's CODIGO; adding a model needs a brand. The
// brands' scroll handler and the models' filter are put back as they were
// when the screen goes.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/vehicles/catalogos_vehiculos.h"
#include "engine/sql/datasets/engine_table.h"

namespace vehicles {

inline constexpr std::uint8_t kPantallaModelos = 21;

class TPantallaModelos {
 public:
  using Abridor = catalogos::TListaCatalogo::Abridor;

  // `catalogo_marcas`: the family's brands (Marcas or MarcasEqui); the
  // tables are its brands' and models'.
  TPantallaModelos(const calc::CalcContext& ctx, engine::TEngineTable& marcas, engine::TEngineTable& modelos,
                   TCatalogoVehi catalogo_marcas = TCatalogoVehi::Marcas);
  ~TPantallaModelos();
  TPantallaModelos(const TPantallaModelos&) = delete;
  TPantallaModelos& operator=(const TPantallaModelos&) = delete;

  TListaCatalogoVehi& ListaMarcas() { return marcas_; }
  TListaCatalogoVehi& ListaModelos() { return modelos_; }

  catalogos::TAccionesLista AccionesMarcas() const { return marcas_.Acciones(); }
  // "Añadir" of models only while there are brands.
  catalogos::TAccionesLista AccionesModelos() const;
  QString NumMarcas() const { return marcas_.NumRegistros(); }
  QString NumModelos() const { return modelos_.NumRegistros(); }

  void AnadirMarca(const Abridor& abrir);
  void EditarMarca(const Abridor& abrir);
  void EliminarMarca(const Abridor& abrir);
  void AnadirModelo(const Abridor& abrir);
  void EditarModelo(const Abridor& abrir);
  void EliminarModelo(const Abridor& abrir);

  // Called after the models follow another brand (the window refreshes
  // its counts).
  std::function<void()> AlCambiarMarca;

 private:
  void FiltrarModelos();

  app::shell::TEstadoPrograma& estado_;
  engine::TEngineTable& tabla_marcas_;
  engine::TEngineTable& tabla_modelos_;
  TListaCatalogoVehi marcas_;
  TListaCatalogoVehi modelos_;
  std::uint8_t pantalla_anterior_;
  engine::TDataSet::TNotifyEvent scroll_anterior_;
  std::string filtro_anterior_;
  bool filtrado_anterior_;
};

}  // namespace vehicles
