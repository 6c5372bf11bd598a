// The line dialogs of the route sheet editor: an itinerary line
// (TFormEdItinerariosRuta), an expense line (TFormEdGastosRuta) and a route
// fuel line (TFormEdCombusRuta). Each edits a copy of the line; Aceptar hands
// it to the sheet's controller, which checks, writes and journals it.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/routes/lineas_ruta.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace routes {

class TFormEdItinerariosRuta : public common::tFormBase {
  Q_OBJECT

 public:
  // guardar: the controller's add or edit; true when done.
  TFormEdItinerariosRuta(const calc::CalcContext& ctx, const QString& titulo, const TLineaItinerario& linea,
                         std::function<bool(const TLineaItinerario&)> guardar, QWidget* owner = nullptr);
  void Aceptar();

 private:
  TLineaItinerario linea_;
  std::function<bool(const TLineaItinerario&)> guardar_;
  QComboBox *cliente_ = nullptr, *itinerario_ = nullptr, *impuesto_ = nullptr;
  QLineEdit *km_inicio_ = nullptr, *km_fin_ = nullptr, *precio_ = nullptr;
};

class TFormEdGastosRuta : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdGastosRuta(const calc::CalcContext& ctx, const QString& titulo, const TLineaGasto& linea,
                    std::function<bool(const TLineaGasto&)> guardar, QWidget* owner = nullptr);
  void Aceptar();

 private:
  TLineaGasto linea_;
  std::function<bool(const TLineaGasto&)> guardar_;
  QLineEdit *fecha_ = nullptr, *factura_ = nullptr, *cantidad_ = nullptr, *precio_ = nullptr;
  QComboBox *gasto_ = nullptr, *impuesto_ = nullptr, *forma_pago_ = nullptr;
};

class TFormEdCombusRuta : public common::tFormBase {
  Q_OBJECT

 public:
  // vehiculo: the sheet's vehicle (its fuels give the lines to choose).
  TFormEdCombusRuta(const calc::CalcContext& ctx, int vehiculo, const QString& titulo, const TLineaCombusRuta& linea,
                    std::function<bool(const TLineaCombusRuta&)> guardar, QWidget* owner = nullptr);
  void Aceptar();

 private:
  void MostrarPropio();

  TLineaCombusRuta linea_;
  std::function<bool(const TLineaCombusRuta&)> guardar_;
  QComboBox *combus_ = nullptr, *deposito_ = nullptr, *surtidor_ = nullptr, *forma_pago_ = nullptr;
  QRadioButton *si_ = nullptr, *no_ = nullptr;
  QLineEdit *fecha_ = nullptr, *km_anterior_ = nullptr, *km_actual_ = nullptr, *cantidad_ = nullptr,
            *precio_ = nullptr, *descuento_ = nullptr;
};

}  // namespace routes
