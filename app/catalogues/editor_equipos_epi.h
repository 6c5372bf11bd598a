// The protective-equipment item editor: the catalogue editor with the
// item's life (a number of years "A", months "M" or days "D"), its
// supplier (chosen in a combo box, written on Accept), its discount and
// tax codes (written as soon as they are chosen), the amounts computed
// from the price and the two rates and stored on Accept, the default tax
// of new items, and "&Continuar", which saves the item and starts the next
// one in the same window.
#pragma once

#include <QString>

#include "app/catalogues/editor_catalogo.h"

namespace catalogos {

// The item's money: discount, taxable base, tax and total of one price.
struct TImportesEpi {
  double descuento = 0;
  double base = 0;
  double impuestos = 0;
  double total = 0;
};
TImportesEpi CalcularImportesEpi(double precio, double tasa_descuento, double tasa_impuesto);
// The life as text: "2 MESES"; empty for an unknown unit.
QString TextoVida(int vida, const QString& tiempo);

class TEditorEquiposEpi : public TEditorCatalogo {
 public:
  TEditorEquiposEpi(const calc::CalcContext& ctx, engine::TEngineTable& tabla);

  // "S_PROVEEDOR" is the supplier combo box's text, "TipoDescuento" and
  // "TipoImpuesto" the rates of the chosen codes, "SVida" the life text,
  // "IDescuento", "BaseImponible", "TotImpuestos", "TotImporte" the amounts.
  QString Texto(const std::string& campo) const override;

  // The supplier combo box: a supplier chosen (its CODIGO), and the Delete
  // key (forgets the supplier and clears the discount).
  void ElegirProveedor(int codigo);
  void QuitarProveedor();
  // The rate combo boxes: a rate chosen (the catalogue row's CODIGO), and
  // the Delete key (code 0).
  void ElegirDescuento(int codigo);
  void QuitarDescuento();
  void ElegirImpuesto(int codigo);
  void QuitarImpuesto();
  // Leaving the name edit: the default tax, in every mode.
  void SalirNombre();
  // After the discount or tax list opened from the editor: in edit mode,
  // when the list's current rate differs from TipoAnterior, that row's
  // code becomes the item's.
  void TrasListaTasas(bool impuestos, int codigo_actual, double tasa_actual);

  bool ContinuarHabilitado() const { return modo_ == 1 && aceptar_; }
  // Saves the item and starts the next one; false when the save failed.
  bool Continuar();

  int Proveedor() const { return proveedor_; }
  TImportesEpi Importes() const;

 protected:
  void TrasMostrar() override;
  bool PuedeAnadir() const override;
  void PrepararPost() override;
  bool TrasAnadir() override { return !continuar_; }

 private:
  double Tasa(const char* tabla, const char* campo, const char* codigo) const;
  bool ImpuestoDefecto();

  int proveedor_ = 0;
  QString nombre_proveedor_;
  bool continuar_ = false;
};

}  // namespace catalogos
