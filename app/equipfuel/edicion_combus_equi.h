// The machine refuelling editor: the refuelling editor (fuel::
// TEdicionRepostaje) on CombusEqui, with what a machine adds: its previous
// hours bounded by the page's dates, its fuel line's first tank, the line's
// money worked as one rule after every change, what the line drew read
// from its issue row, and the machine's engine hours raised from the saved
// line.
#pragma once

#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/calc/consumo_combus.h"
#include "app/fuel/edicion_repostaje.h"

namespace equipfuel {

using fuel::TLineaRepostaje;
using warehouse::TModoEdicion;

// What the editor shows of the machine.
struct TDatosEquipoCombus {
  int codigo = 0;
  QString matricula, cod_equipo, s_tipo, s_marca, s_modelo;
  int tipo = 0, marca = 0, modelo = 0, vehiculo = 0;
  double horas = 0;
};
std::optional<TDatosEquipoCombus> LeerEquipoCombus(const calc::CalcContext& ctx, int equipo);

class TEdicionCombusEqui : public fuel::TEdicionRepostaje {
 public:
  // equipo: Equipos1.CODIGO; pagina: the page's active sheet (0..2, a
  // sheet beyond opens the first); codigo: the record to edit or delete;
  // filtro: the page's criteria (its dates bound the previous hours). A
  // machine without a fuel line for the sheet, or a record that does not
  // exist, raises.
  TEdicionCombusEqui(const calc::CalcContext& ctx, TModoEdicion modo, int equipo, int pagina, int codigo = 0,
                     const calc::TFiltroCombus& filtro = {});

  const TDatosEquipoCombus& Equipo() const { return equipo_; }

  bool ElegirDescuento(int codigo) override;
  void QuitarDescuento() override;
  // After the quantity, price, amount or discount amount changed: the
  // line's money again (amount, discount, total).
  void SalirCantidad() override;
  void SalirPrecio() override;
  void SalirImporte() override;
  void SalirDescuento() override;
  // An add asks always, an edit when something changed (Sí closes), a
  // delete never.
  bool Cancelar() const override;

 private:
  QString TextoDueno() const override;
  void AbrirNueva() override;
  // The first tank of the line's fuel.
  void ProponerDeposito() override;
  void LeerDueno(engine::TDataSet&) override {}
  void PrecioDeposito(double precio) override;
  void RefrescarDueno() override;
  TLoSacado SacadoAntes() const override;
  TLoSacado SacadoAlBorrar(engine::TDataSet& registro) const override;
  double ValorSalida() const override;
  void EscribirDueno(engine::TDataSet& registro) const override;
  void CompletarSalida(fuel::TSalidaCombus& s) const override;
  void TrasGuardar(engine::TDataSet& registro) override;
  void Dinero();

  TDatosEquipoCombus equipo_;
  calc::TFiltroCombus filtro_;
};

}  // namespace equipfuel
