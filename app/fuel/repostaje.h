// The vehicle refuelling editor: the refuelling editor (TEdicionRepostaje)
// on Combustible, with what a vehicle adds: kilometres before and after,
// the proposed own tank of its fuel line, the route fuel row a record was
// made from, and the line's money worked on leaving each edit.
#pragma once

#include "app/fuel/edicion_repostaje.h"

namespace fuel {

class TEdicionCombustible : public TEdicionRepostaje {
 public:
  // vehiculo: Matriculas.CODIGO; pagina: the fuel page's active tab (0..2);
  // codigo: the record to edit or delete. A vehicle without such a fuel
  // line, or a record that does not exist, raises.
  TEdicionCombustible(const calc::CalcContext& ctx, TModoEdicion modo, int vehiculo, int pagina,
                      int codigo = 0);

  const TDatosVehiculo& Vehiculo() const { return vehiculo_; }

  bool ElegirDescuento(int codigo) override;
  void QuitarDescuento() override;
  void SalirCantidad() override;
  void SalirPrecio() override;
  void SalirImporte() override;
  void SalirDescuento() override;

 private:
  QString TextoDueno() const override;
  void AbrirNueva() override;
  // The preferred or first tank of the line's fuel.
  void ProponerDeposito() override;
  void LeerDueno(engine::TDataSet& registro) override;
  void PrecioDeposito(double precio) override;
  void RefrescarDueno() override;
  TLoSacado SacadoAntes() const override;
  TLoSacado SacadoAlBorrar(engine::TDataSet& registro) const override;
  double ValorSalida() const override;
  void EscribirDueno(engine::TDataSet& registro) const override;
  void CompletarSalida(TSalidaCombus& s) const override;
  void TrasGuardar(engine::TDataSet& registro) override;
  void TrasAceptar() override;

  int vehiculo_codigo_;
  TDatosVehiculo vehiculo_;
  // The tank proposal of the line (CombusVehi).
  int combus_propuesta_ = 0, deposito_propuesta_ = 0;
  // As stored when the editor opened: the line's tank (0 for an outside
  // pump), quantity and amount.
  int deposito0_ = 0;
  double cantidad0_ = 0, importe0_ = 0;
};

}  // namespace fuel
