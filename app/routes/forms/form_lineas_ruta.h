// The line dialogs of the route sheet editor: an itinerary line
// (TFormEdItinerariosRuta), an expense line (TFormEdGastosRuta) and a route
// fuel line (TFormEdCombusRuta). Each edits a copy of the line; Aceptar hands
// it to the sheet's controller, which checks, writes and journals it.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/routes/lineas_ruta.h"
#include "app/routes/pestanas_combus_ruta.h"
#include "app/warehouse/modo_edicion.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace routes {

using warehouse::TModoEdicion;

// The itinerary line dialog: client, itinerary, kilometres (the distance
// shown), price and tax (the tax amount and total shown), notes. Aceptar is
// enabled, when adding, once a client is chosen; when editing, once a value
// differs from the opening one. Leaving "Km. Fin" below "Km. Inicio" warns.
class TFormEdItinerariosRuta : public common::tFormBase {
  Q_OBJECT

 public:
  // guardar: the controller's add or edit; true when done.
  TFormEdItinerariosRuta(const calc::CalcContext& ctx, TModoEdicion modo, const QString& titulo,
                         const TLineaItinerario& linea, std::function<bool(const TLineaItinerario&)> guardar,
                         QWidget* owner = nullptr);
  void Aceptar();
  QPushButton* BtnAceptar() const { return aceptar_; }

 private:
  TLineaItinerario Linea() const;
  QStringList Textos() const;
  void Actualizar();

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  TLineaItinerario linea_;
  std::function<bool(const TLineaItinerario&)> guardar_;
  QStringList al_abrir_;
  QComboBox *cliente_ = nullptr, *itinerario_ = nullptr, *impuesto_ = nullptr;
  QLineEdit *km_inicio_ = nullptr, *km_fin_ = nullptr, *precio_ = nullptr, *impuestos_ = nullptr,
            *total_ = nullptr;
  QLabel* recorrido_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

// The expense line dialog: date, expense type, invoice, quantity and price
// (the base, tax amount and total shown), tax, payment method, notes.
// Aceptar is enabled, when adding, once the date, the type and the quantity
// are there; when editing, once a value differs from the opening one.
class TFormEdGastosRuta : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdGastosRuta(const calc::CalcContext& ctx, TModoEdicion modo, const QString& titulo, const TLineaGasto& linea,
                    std::function<bool(const TLineaGasto&)> guardar, QWidget* owner = nullptr);
  void Aceptar();
  QPushButton* BtnAceptar() const { return aceptar_; }

 private:
  TLineaGasto Linea() const;
  QStringList Textos() const;
  void Actualizar();

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  TLineaGasto linea_;
  std::function<bool(const TLineaGasto&)> guardar_;
  QStringList al_abrir_;
  QLineEdit *fecha_ = nullptr, *factura_ = nullptr, *cantidad_ = nullptr, *precio_ = nullptr, *importe_ = nullptr,
            *impuestos_ = nullptr, *total_ = nullptr;
  QComboBox *gasto_ = nullptr, *impuesto_ = nullptr, *forma_pago_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

// The route fuel editor: one line of the fuel of the list's tab in front
// (its tab captioned with the fuel's name). Own fuel ("SI") draws on a tank
// (its stock shown), "NO" on an outside pump; the payment method, or the
// voucher number in vouchers mode; who refuelled; the amounts follow
// quantity, price and discount. Aceptar is enabled, when adding, once the
// date, the quantity and the tank or pump are there; when editing, once a
// value differs from the opening one. Deleting shows the line with nothing
// to change; Aceptar asks first.
class TFormEdCombusRuta : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdCombusRuta(const calc::CalcContext& ctx, TModoEdicion modo, const TPestanaCombus& pestana,
                    const TLineaCombusRuta& linea, std::function<bool(const TLineaCombusRuta&)> guardar,
                    QWidget* owner = nullptr);
  void Aceptar();
  QPushButton* BtnAceptar() const { return aceptar_; }
  // The line as the controls hold it now.
  TLineaCombusRuta Linea() const;

 private:
  void Mostrar();
  void MostrarPropio();
  void ElegirPropio(bool propio);
  void Calcular();
  void ActualizarAceptar();
  QStringList Textos() const;

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  TLineaCombusRuta linea_;
  bool vales_ = false;
  std::function<bool(const TLineaCombusRuta&)> guardar_;
  QStringList al_abrir_;
  QComboBox *deposito_ = nullptr, *surtidor_ = nullptr, *forma_pago_ = nullptr, *descuento_ = nullptr,
            *repostado_ = nullptr;
  QRadioButton *si_ = nullptr, *no_ = nullptr;
  QLineEdit *fecha_ = nullptr, *km_anterior_ = nullptr, *km_actual_ = nullptr, *cantidad_ = nullptr,
            *precio_ = nullptr, *importe_ = nullptr, *importe_descuento_ = nullptr, *total_ = nullptr,
            *vale_ = nullptr;
  QLabel *recorrido_ = nullptr, *stock_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QLayout* fila_surtidor_ = nullptr;
};

}  // namespace routes
